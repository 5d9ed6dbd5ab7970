// The 3D build's entry.
#include "modelling/build3d/build3d.h"

#include "model/crossing_stems.h"
#include "model/layout_2d.h"
#include "modelling/build3d/coaxial_nicks.h"
#include "modelling/build3d/crowded_knots.h"
#include "modelling/build3d/embedding.h"
#include "modelling/build3d/helix_placement.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/pseudoknot_docking.h"
#include "modelling/build3d/ring_closure.h"
#include "modelling/build3d/tails.h"

namespace {

// Steps 3 and 4.
void place_model(frame_t* f, const link_geometry& link) {
    place_helices(f, link);
    open_coaxial_nicks(f);
    close_rings(f, link);
}

// Step 5.
void close_strands(frame_t* f, const link_geometry& link, build_report* report) {
    const std::vector<loop_span> loops = find_loops(f, link);
    const std::vector<tail_span> tails = tail_spans(f);
    std::vector<std::vector<char>> moving = loop_atoms(f, loops);
    for (const tail_span& t : tails) mark_tail_atoms(f, t, &moving);
    clash_grid held;
    held.reset(f);
    for (int i = 1; i <= f->len; i++) held.add_nucleotide(f, i, moving[size_t(i)].empty() ? nullptr : &moving[size_t(i)]);
    report->loops = int(loops.size());
    for (const loop_span& l : loops) {
        const loop_result r = close_loop(f, l, &held, link);
        if (!r.closed) report->open.push_back(l);
        report->contacts += r.clashes.contacts;
    }
    for (const tail_span& t : tails) grow_tail(f, t, &held, link);
    define_reset_triangles(f);
}

// Steps 2 to 5. The pseudoknots no docking placed whose loops the
// placement left beyond reach, or whose second stem it left in other
// helices, go to *unplaced; while there are any, step 5 waits (the frame is
// to be built again without them).
bool build_once(frame_t* f, const build_options& opt, link_geometry* link, build_report* report,
                std::vector<unplaced_knot>* unplaced) {
    unplaced_watch watch(f);
    if (!embed_2Din3D(f, 0)) return false;
    reference_link_geometry(link);  // the reference data is loaded now
    *report = build_report{};
    unplaced->clear();
    if (!opt.close_loops) return true;
    place_model(f, *link);
    *unplaced = watch.unplaced(f);
    for (const unplaced_knot& k : crowded_knots(f)) {
        bool seen = false;
        for (const unplaced_knot& u : *unplaced) seen = seen || u.second == k.second;
        if (!seen) unplaced->push_back(k);
    }
    if (unplaced->empty()) close_strands(f, *link, report);
    return true;
}

// Step 1: pairs the build cannot place (over too few bases to close, a lone
// crossing pair) kept as tertiary pairs, their warning line in *lines; a
// layout that fails leaves the frame as it was.
void drop_pairs(frame_t* f, bool (*found)(const frame_t*), int (*demote)(frame_t*, std::string*),
                std::vector<std::string>* lines) {
    if (!found(f)) return;
    const frame_t before = *f;
    std::string message;
    hold_layout_messages(true);
    const int laid_out = demote(f, &message);
    hold_layout_messages(false);
    if (laid_out)
        lines->push_back(message);
    else
        *f = before;
}

}  // namespace

std::string open_loops_warning(const std::vector<loop_span>& open) {
    if (open.empty()) return "";
    std::string text = "loops left open:";
    for (size_t k = 0; k < open.size(); k++) {
        text += (k ? ", " : " ") + std::to_string(open[k].first) + "-" + std::to_string(open[k].last) + " (" +
                std::to_string(open[k].length()) + " nt)";
    }
    return text;
}

build_report build_3d_model(frame_t* f, const build_options& opt) {
    build_report report;
    if (!f) return report;
    link_geometry link;
    if (opt.from_helices) {
        reference_link_geometry(&link);
        if (opt.close_loops) {
            place_model(f, link);
            close_strands(f, link, &report);
        }
        report.built = true;
    } else {
        std::vector<std::string> held_back;
        drop_pairs(f, has_short_hairpin, demote_short_hairpins, &held_back);
        drop_pairs(f, has_lone_crossing_pair, demote_lone_crossing_pairs, &held_back);
        std::vector<unplaced_knot> unplaced;
        if (!build_once(f, opt, &link, &report, &unplaced)) return report;
        // Step 6, as long as it demotes something; a rebuild that fails
        // leaves the frame as it was placed before it, its strands closed.
        while (!unplaced.empty()) {
            const frame_t placed = *f;
            std::string message;
            hold_layout_messages(true);
            const int laid_out = demote_unplaced_pseudoknots(f, unplaced, &message);
            hold_layout_messages(false);
            if (!laid_out || !build_once(f, opt, &link, &report, &unplaced)) {
                *f = placed;
                report = build_report{};
                close_strands(f, link, &report);
                break;
            }
            held_back.push_back(message);
        }
        report.built = true;
        report.warnings = held_back;
    }
    const std::string open = open_loops_warning(report.open);
    if (!open.empty()) report.warnings.push_back(open);
    return report;
}
