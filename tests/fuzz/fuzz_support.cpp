// Shared set-up of the fuzz targets.
#include "fuzz/fuzz_target.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build_fixtures.h"
#include "support/test_support.h"

// Descriptor that fuzz_fault writes to: standard error unless another file sets it.
int fuzz_report_fd = 2;

namespace {
// Raised by the message hook that fuzz_setup installs; fuzz_messages reads and clears it.
int messages = 0;
std::string scratch;
void remove_scratch() { std::filesystem::remove_all(scratch); }
}  // namespace

void fuzz_setup() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!ensure_reference_data() || !load_name_tables()) fuzz_fault("the reference data cannot be loaded");
    // One folder per process: targets run in parallel.
    std::filesystem::create_directories(output_dir() + "/fuzz");
    // mkdtemp fills in the six X in place, and the chdir makes the bare names given to fuzz_file
    // land in this folder.
    scratch = output_dir() + "/fuzz/run.XXXXXX";
    if (!mkdtemp(scratch.data()) || chdir(scratch.c_str()) != 0) fuzz_fault("no scratch folder " + scratch);
    // abort runs no atexit handlers, so after a fault the folder stays, with the input file in it.
    std::atexit(remove_scratch);
    program_ui u;
    u.message = [](const std::string&) { messages++; };
    u.question = [](const std::string&) { return 1; };
    install_ui(u);
}

std::string fuzz_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
    // Each input reuses the name; trunc keeps no tail of a longer one before it.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fuzz_fault("cannot write the input file " + name);
    return name;
}

int fuzz_messages() {
    const int n = messages;
    messages = 0;
    return n;
}

void fuzz_fault(const std::string& what) {
    const std::string line = "fuzz fault: " + what + "\n";
    // Written straight to the descriptor, since abort need not flush buffered output.
    if (write(fuzz_report_fd, line.data(), line.size()) < 0) std::perror("fuzz fault");
    std::abort();
}

void fuzz_expect_message(const char* reader) {
    // Reading the count also clears it, so a second call needs a new message.
    if (fuzz_messages() == 0) fuzz_fault(std::string(reader) + ": an input was refused without a message");
}

void fuzz_check_slot(int slot, const char* reader) {
    const std::string r = reader;
    for (int k = 0; k < nBPL[slot]; k++) {
        const frame_t& f = Model[slot][k];
        if (f.len == 0) continue;  // frame 0 of the tecto slot
        // Nucleotides count from 1, and one more element must follow the last: a len of 12 needs
        // at least 14.
        if (f.len < 0 || f.nucs.size() < static_cast<std::size_t>(f.len) + 2) fuzz_fault(r + ": frame without its nucleotides");
        for (int i = 1; i <= f.len; i++) {
            const nuc_rec& n = f.nucs[static_cast<std::size_t>(i)];
            if (n.atom_count < 0 || n.atom_count > MAX_NUC_ATOMS) fuzz_fault(r + ": atom count out of range");
            // A role may be -1; its upper bound is MAX_NUC_ATOMS, not this nucleotide's
            // atom_count.
            for (int v : n.role)
                if (v < -1 || v >= MAX_NUC_ATOMS) fuzz_fault(r + ": role index out of range");
            // The position test is a negated <= because comparisons with NaN are false: NaN fails
            // it as infinity does.
            for (int a = 0; a < n.atom_count; a++)
                for (float x : n.atoms[a].pos)
                    if (!(std::fabs(x) <= 1e6f)) fuzz_fault(r + ": an atom position is not finite or out of range");
        }
    }
}

void fuzz_expect_empty(int slot, const char* reader) {
    if (nBPL[slot] != 0) fuzz_fault(std::string(reader) + ": a refused input changed the slot");
}
