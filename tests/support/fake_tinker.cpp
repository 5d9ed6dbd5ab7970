/*
 * Writes small shell scripts that take the place of Tinker's programs while a test runs. A fake
 * script logs its arguments, may sleep, and then ends in the way its fake_run asks for, with
 * canned() supplying the work that leaves a result file. The copying variant instead wraps a real
 * installation and keeps some of the job's files. Both functions delete the target folder before
 * they fill it.
 */
#include "support/fake_tinker.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

// The canned work of each program; FILE is the name without its last
// extension, and each result takes the next free version of its name.
const char* const next_version =
    "next() { o=\"$1\"; v=2; while [ -e \"$o\" ]; do o=\"$1_$v\"; v=$((v+1)); done; echo \"$o\"; }\n";

// "${1%.*}" cuts the last extension, so for job.xyz the base is job. With job.xyz present,
// minimize writes job.xyz_2 and its next run job.xyz_3. Any name not tested for here gets the
// xyzpdb body.
std::string canned(const std::string& program) {
    if (program == "pdbxyz")
        return "b=\"${1%.*}\"\n"
               "{ printf '%6d  fake\\n' \"$(grep -c '^ATOM' \"$1\")\"\n"
               "  awk '/^ATOM/ { k++; printf \"%6d  %s %s %s %s 1\\n\", k, $3, substr($0, 31, 8),"
               " substr($0, 39, 8), substr($0, 47, 8) }' \"$1\"; } > \"$(next \"$b.xyz\")\"\n";
    if (program == "minimize") return "b=\"${1%.*}\"\ncp \"$1\" \"$(next \"$b.xyz\")\"\n";
    if (program == "dynamic") return "b=\"${1%.*}\"\ncp \"$1\" \"$(next \"$b.001\")\"\n";
    // xyzpdb: the job's own PDB file, moved.
    return "b=\"${1%.*}\"\n"
           "awk '/^ATOM/ { printf \"%s%8.3f%s\\n\", substr($0, 1, 30), substr($0, 31, 8) + 1.0,"
           " substr($0, 39); next } { print }' \"$b.pdb\" > \"$(next \"$b.pdb\")\"\n";
}

}  // namespace

std::string make_fake_tinker(const std::string& dir, const std::map<std::string, fake_run>& runs, double delay) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/bin");
    std::filesystem::create_directories(dir + "/params");
    std::ofstream(dir + "/params/amber99.prm") << "forcefield fake\n";
    for (const char* p : {"pdbxyz", "minimize", "dynamic", "xyzpdb"}) {
        const std::string program = p;
        const auto it = runs.find(program);
        const fake_run run = it == runs.end() ? fake_run::ok : it->second;
        // Logging comes first, so runs that later hang, fail or are killed still leave their line.
        std::string script = "#!/bin/sh\nprintf '%s' " + program +
                             " >> log\nfor a in \"$@\"; do printf '|%s' \"$a\" >> log; done\necho >> log\n";
        script += next_version;
        if (program == "minimize" && delay > 0) script += "sleep " + std::to_string(delay) + "\n";
        switch (run) {
        case fake_run::ok: script += canned(program); break;
        case fake_run::fails: script += canned(program) + "exit 3\n"; break;
        case fake_run::no_result: break;
        // exec replaces the shell, so the sleep keeps the pid the caller started; in the next case
        // it is a separate process that outlives a kill of the shell alone.
        case fake_run::hangs: script += "exec sleep 60\n"; break;
        case fake_run::hangs_with_child: script += "sleep 60 &\necho $! > child\nwait\n"; break;
        case fake_run::killed: script += "kill -9 $$\n"; break;
        }
        const std::string path = dir + "/bin/" + program;
        // The temporary stream closes at the end of the statement, so the script is complete
        // before it is made executable.
        std::ofstream(path) << script;
        chmod(path.c_str(), 0755);
    }
    return dir;
}

std::string make_copying_tinker(const std::string& dir, const std::string& real, const std::string& keep) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/bin");
    std::filesystem::create_directories(keep);
    std::filesystem::create_directory_symlink(real + "/params", dir + "/params");
    for (const char* p : {"pdbxyz", "minimize", "dynamic", "xyzpdb"}) {
        const std::string path = dir + "/bin/" + p;
        // The status is saved in rc at once because the copying loop would overwrite $?. The -f
        // test skips a pattern that matched nothing and stayed literal.
        std::ofstream(path) << "#!/bin/sh\n\"" << real << "/bin/" << p << "\" \"$@\"\nrc=$?\n"
                            << "for f in *.key *.pdb_2; do [ -f \"$f\" ] && cp \"$f\" \"" << keep
                            << "/\"; done\nexit $rc\n";
        chmod(path.c_str(), 0755);
    }
    return dir;
}
