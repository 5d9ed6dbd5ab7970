// A fake Tinker installation for the tests: bin/pdbxyz, bin/minimize,
// bin/dynamic and bin/xyzpdb as small shell scripts that follow Tinker's
// argument lists and result names. With canned results, xyzpdb gives the
// job's own PDB file with every atom 1 Å further along x, so a read-back
// shows that the result came through. Every run appends
// "<program>|<arg>|<arg>..." to the file "log" of its working folder.
#pragma once

#include <map>
#include <string>

enum class fake_run {
    ok,         // canned result
    fails,      // writes its result, then ends with status 3
    no_result,  // ends with status 0 and writes nothing
    hangs,      // sleeps for a minute
    hangs_with_child,  // starts a program that sleeps for a minute (its pid in
                       // the file "child"), then waits for it
    killed,     // killed by signal 9
};

// Makes the installation in folder `dir` (replacing what is there) and
// returns it. Programs not named in `runs` give canned results; `delay`
// seconds of sleep in minimize widen the window of a race.
std::string make_fake_tinker(const std::string& dir, const std::map<std::string, fake_run>& runs = {},
                             double delay = 0);

// An installation in folder `dir` whose programs run those of the
// installation `real` and then copy the job's key files and converted
// results (*.key, *.pdb_2) into the folder `keep`, so that a test can read
// them after the run removed its work folder.
std::string make_copying_tinker(const std::string& dir, const std::string& real, const std::string& keep);
