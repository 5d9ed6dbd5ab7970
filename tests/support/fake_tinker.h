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
    killed,     // killed by signal 9
};

// Makes the installation in folder `dir` (replacing what is there) and
// returns it. Programs not named in `runs` give canned results; `delay`
// seconds of sleep in minimize widen the window of a race.
std::string make_fake_tinker(const std::string& dir, const std::map<std::string, fake_run>& runs = {},
                             double delay = 0);
