// Batch mode: a BPL file in, one PDB file per base-pair list out.
#include "modelling/batch_mode.h"

#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/bpl_load.h"
#include "modelling/nuc_show_mode.h"
#include "modelling/pdb_capacity.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"

static const char* const pdb_ext[] = {"tinker.pdb", "msi.pdb", "std.pdb"};

// Shows a help file; paged 23 lines at a time only on a terminal. False
// when there is no such file.
static bool show_help_file(const std::string& path) {
    std::string text;
    if (!read_file(path, &text)) return false;
    const bool paged = isatty(STDOUT_FILENO) && isatty(STDIN_FILENO);
    int n = 0;
    for (const std::string& line : split_lines(text)) {
        std::cout << line << '\n';
        if (paged && ++n % 23 == 0) {
            std::cout << "-- more (Enter) --" << std::flush;
            std::string answer;
            if (!std::getline(std::cin, answer)) break;
        }
    }
    std::cout.flush();
    return true;
}

void output_usage() { show_help_file(HELP_DIR + "/Topics/stand_alone"); }

int output_topic(const std::string& topic) {
    const std::string path = topic == "overview" ? HELP_DIR + "/Overview" : HELP_DIR + "/Topics/" + topic;
    if ((topic == "overview" || is_plain_file_name(topic)) && show_help_file(path)) return 1;
    std::fprintf(stderr, "No help topic '%s'.\n", topic.c_str());
    return 0;
}

std::vector<std::string> output_bases(const std::string& bpl_name, const std::vector<std::string>& labels) {
    std::vector<std::string> out;
    std::multiset<std::string> given;
    for (const std::string& l : labels) given.insert(bpl_name + "_" + l);
    std::set<std::string> taken(given.begin(), given.end());
    for (std::size_t i = 0; i < labels.size(); i++) {
        std::string name = bpl_name + "_" + labels[i];
        if (given.count(name) > 1) {
            const std::string number = "_" + std::to_string(i + 1);
            do name += number;
            while (!taken.insert(name).second);
        }
        out.push_back(name);
    }
    return out;
}

// Output base names of the frames of model A, set once the BPL file is read.
static std::vector<std::string> output_names;

static std::string output_base(int i) { return output_names[static_cast<std::size_t>(i)]; }

// The whole chain of a frame as the one segment of a job.
static color_segment_rec whole_chain(const frame_t* f) {
    color_segment_rec seg{};
    seg.first = 1;
    seg.last = static_cast<std::int16_t>(f->len);
    return seg;
}

int output_pdb_files(int flavour) {
    // Names come from the file name and the list labels: check them all first.
    for (int i = 0; i < nBPL[0]; i++) {
        const std::string name = output_base(i) + "." + pdb_ext[flavour];
        if (!is_plain_file_name(name)) {
            std::fprintf(stderr, "Cannot use '%s' as an output file name.\n", name.c_str());
            return 0;
        }
    }
    for (int i = 0; i < nBPL[0]; i++) {
        frame_t* f = &Model[0][i];
        const color_segment_rec seg = whole_chain(f);
        const std::string base = output_base(i);
        int ok;
        if (flavour == 0) {
            tinker_job job = tinker_job_for(f, base);
            job.segments = {seg};
            ok = mk_pdb_file(job);
        } else {
            ok = mk_biosym_pdb_file(base + "." + pdb_ext[flavour], f, &seg, 1, flavour);
        }
        if (!ok) return 0;
    }
    std::fprintf(stderr, "\n'strandweave' stand-alone output files:\n");
    for (int i = 0; i < nBPL[0]; i++)
        std::fprintf(stderr, "\t%s.%s\n", output_base(i).c_str(), pdb_ext[flavour]);
    return 1;
}

// Single strands of every frame: the unpaired runs between the first and
// the last paired nucleotide, each refined by one job "sstrand". A frame
// with a strand that could not be refined is marked in `failed`.
static void do_lc(std::vector<bool>* failed) {
    for (int i = 0; i < nBPL[0]; i++) {
        frame_t* f = &Model[0][i];
        // The range as the 3D build left the markers.
        int a = 0, b = 0;
        for (int k = 1; k <= f->len; k++)
            if (f->nucs[k].paired) {
                if (a == 0) a = k;
                b = k;
            }
        set_nuc_location_indicators(f);
        sstrand_run run;  // gradient 1.0, residues
        if (a == 0) continue;  // no paired nucleotide: nothing to refine
        // Runs of unpaired nucleotides; tertiary pairs do not hold them here.
        bool open = false, overflow = false;
        int first = 0;
        for (int k = a; k <= b + 1 && !overflow; k++) {
            const bool free_nuc = k <= b && f->nucs[k].paired == 0;
            if (free_nuc && !open) {
                first = k - 1;
                open = true;
            } else if (!free_nuc && open) {
                open = false;
                if (run.count() >= MAX_SSTRANDS) {
                    overflow = true;
                    break;
                }
                color_segment_rec& s = run.strands.emplace_back();
                s.first = static_cast<std::int16_t>(first);
                s.last = static_cast<std::int16_t>(k);
            }
        }
        if (overflow) {
            std::fprintf(stderr, "More than 400 single strands: the model is not refined.\n");
            (*failed)[size_t(i)] = true;
            continue;
        }
        for (run.current = 0; run.current < run.count(); run.current++) {
            if (!minimize_current_sstrand(f, run)) (*failed)[size_t(i)] = true;
        }
    }
}

// The whole chain of every frame, one job each named after the output.
static void do_gm(std::vector<bool>* failed) {
    for (int i = 0; i < nBPL[0]; i++) {
        frame_t* f = &Model[0][i];
        // A frame built from a BPL file has no belly groups: every atom
        // moves, at gradient 1.0.
        tinker_job job = tinker_refine_job(f, output_base(i));
        job.segments = {whole_chain(f)};
        job.ktypg = "RES";
        job.groups = belly_group_list{};
        job.rms_grad = 1.0f;
        std::string why;
        bool ok = mk_tinker_files(job);
        if (ok && !run_tinker(job, &why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            ok = false;
        }
        ok = ok && recover_local_segment(job, 1);
        end_tinker_job(job, ok);
        if (!ok) (*failed)[size_t(i)] = true;
    }
}

bool parse_batch_options(int argc, char** argv, batch_options* out) {
    batch_options o;
    o.file = argc > 1 ? argv[1] : "";
    // Checked without opening it: a FIFO would block the run.
    if (!path_exists(o.file)) {
        std::fprintf(stderr, "BPL_File '%s' does not exist!\n", o.file.c_str());
        output_usage();
        return false;
    }
    if (!is_regular_file(o.file)) {
        std::fprintf(stderr, "BPL_File '%s' is not a regular file!\n", o.file.c_str());
        output_usage();
        return false;
    }
    for (int k = 2; k < argc; k++) {
        const std::string a = argv[k];
        if (a == "-compact") {
            o.compact = true;
        } else if (a == "-sstrand") {
            o.sstrand = true;
        } else if (a == "-global") {
            o.global = true;
        } else if (a == "-o") {
            const std::string t = k + 1 < argc ? argv[++k] : "";
            if (t == "tinker") o.flavour = 0;
            else if (t == "msi") o.flavour = 1;
            else if (t == "std") o.flavour = 2;
            else {
                std::fprintf(stderr, "Output file type is undefined!\n");
                output_usage();
                return false;
            }
        }
    }
    *out = o;
    return true;
}

int do_standAlone_mode(int argc, char** argv) {
    const std::string a1 = argv[1];
    if (a1 == "-u") {
        output_usage();
        return 0;
    }
    if (a1 == "-h") {
        if (argc > 2) return output_topic(argv[2]) ? 0 : 1;
        output_usage();
        return 1;
    }
    batch_options options;
    if (!parse_batch_options(argc, argv, &options)) return 1;
    return run_batch(options);
}

int run_batch(const batch_options& o) {
    if (!mk_pdb_conversion_table()) {
        std::fprintf(stderr, "The atom-name tables of '%s' cannot be read.\n", REFNUCDIR.c_str());
        return 1;
    }
    // The batch mode's interface: every message on standard error, no
    // question, nothing shown.
    install_ui(program_ui{});
    tinker_tidy_jobs = true;
    loading_model = 0;
    trace_BPL_load(0, o.file);
    bpl_contents bpl;
    if (!read_BPL_file(o.file, &bpl)) {
        confirm_msg(bpl.error);
        return 1;
    }
    // Before any build or refinement: would the model fit the output columns,
    // and those of the Tinker PDB file through which -global refines it?
    std::string too_big = pdb_capacity_fault(bpl.sequence, o.flavour);
    if (!too_big.empty() && o.flavour != 2) too_big += " Use -o std, which numbers it in hybrid-36.";
    if (too_big.empty() && o.global && o.flavour != 0) {
        const std::string tinker = pdb_capacity_fault(bpl.sequence, 0);
        if (!tinker.empty()) too_big = tinker + " -global refines the whole chain through it.";
    }
    if (!too_big.empty()) {
        confirm_msg(too_big);
        return 1;
    }
    if (!load_BPL_contents(0, std::move(bpl), o.file, 2, o.file, o.compact)) return 1;
    std::vector<std::string> labels;
    for (int i = 0; i < nBPL[0]; i++) labels.push_back(BPL[0][static_cast<std::size_t>(i)].name);
    output_names = output_bases(BPL_name[0], labels);
    // Single strands first, whatever the order of the options.
    std::vector<bool> failed(size_t(nBPL[0] > 0 ? nBPL[0] : 0), false);
    if (o.sstrand) do_lc(&failed);
    if (o.global) do_gm(&failed);
    if (!output_pdb_files(o.flavour)) return 1;
    bool any = false;
    for (int i = 0; i < nBPL[0]; i++) {
        if (!failed[size_t(i)]) continue;
        if (!any) std::fprintf(stderr, "\nRefinement failed: these files hold models that are unrefined, or refined only in part:\n");
        any = true;
        std::fprintf(stderr, "\t%s.%s\n", output_base(i).c_str(), pdb_ext[o.flavour]);
    }
    return any ? 1 : 0;
}
