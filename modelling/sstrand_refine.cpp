// Single-strand refinement runs with Tinker.
#include "modelling/sstrand_refine.h"

#include <cstdio>
#include <cstring>

#include "model/geometry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/frame_access.h"
#include "modelling/tinker_files.h"
#include "modelling/tinker_readback.h"

using namespace modelling_detail;

const std::int16_t whitevecs[3] = {255, 255, 255};
const std::int16_t greenvecs[3] = {0, 255, 0};
const std::int16_t redvecs[3] = {255, 0, 0};
const std::int16_t yellowvecs[3] = {255, 255, 0};
const std::int16_t* begin_color = greenvecs;
const std::int16_t* end_color = yellowvecs;

int nsstrands_refined = 0;

namespace {

held_frame pmx;  // the bound frame; null once the store lets it go

std::string fmt(const char* f, const char* s, int a, int b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, s, a, b);
    return buf;
}

void set_color(color_segment_rec& seg, const std::int16_t* c) {
    seg.red.value = c[0];
    seg.green.value = c[1];
    seg.blue.value = c[2];
}

bool is_free(const frame_t* f, int i) { return f->nucs[i].paired == 0 && f->nucs[i].tpaired == 0; }

void redraw_B() { slot_changed(1, slot_change::frames_changed); }
void busy(bool on) { show_busy(on); }

// Outermost pair of s without the compaction flag.
int first_uncompacted(const frame_t* f, int s) {
    int p = f->stems[s].first_pair;
    while (p < f->stems[s].last_pair && p >= 0 && size_t(p) < f->pairs.size() && f->pairs[p].compact == 1) p++;
    return p;
}

// One run over the strands found, from `start`; `stem_flow` adds
// the spline refit after each strand and chooses the final text.
void run_sstrands(int start, bool stem_flow) {
    for (int i = 0; i < nsstrands; i++) set_color(sstrand[i], whitevecs);
    nsstrands_refined = 0;
    if (start < 0) start = 0;
    static const char* const title = "SStrand Refinement";
    for (int i = start; i < nsstrands; i++) {
        current_sstrand = i;
        if (pmx->ss_movie) {
            set_status_text(status_line::mode, fmt("%s\n\nCurrent sstrand is\n#%d of %d", title, i + 1, nsstrands));
            set_current_sstrand_color(begin_color);
            redraw_B();
            const int answer = sstrand_step_test();
            if (answer == 1) {
                set_current_sstrand_color(whitevecs);
                continue;
            }
            if (answer == 2) {
                busy(false);
                return;
            }
        }
        set_current_sstrand_color(redvecs);
        redraw_B();
        set_status_text(status_line::mode, fmt("%s\n\nRefining sstrand\n#%d of %d", title, i + 1, nsstrands));
        busy(true);
        minimize_current_sstrand(pmx);
        set_current_sstrand_color(end_color);
        nsstrands_refined++;
        busy(false);
        if (stem_flow) {
            do_splinefit(pmx);
            redraw_B();
        }
    }
    redraw_B();
    char buf[128];
    if (stem_flow)
        std::snprintf(buf, sizeof buf, "SStrand Refinement\n\n%d of %d sstrands\nrefined", nsstrands_refined, nsstrands);
    else
        std::snprintf(buf, sizeof buf, "SStrand Refinement\n\n%d of %d refined", nsstrands_refined, nsstrands);
    set_status_text(status_line::mode, std::string(buf));
}

}  // namespace

void setup_rna_tinker(frame_t* frame) {
    pmx = frame;
    if (frame) {
        frame->ss_step = frame->ss_skip = frame->ss_movie = frame->ss_quit = 0;
        frame->loop_step = frame->loop_skip = frame->loop_movie = frame->loop_quit = 0;
    }
    begin_color = greenvecs;
    end_color = yellowvecs;
}

frame_t* rna_tinker_frame() { return pmx; }

int find_range_sstrands(int a, int b) {
    if (!pmx) return 0;
    if (a < 1) a = 1;
    if (b > pmx->len) b = pmx->len;
    bool open = false, overflow = false;
    int first = 0;
    auto add = [&](int last) {
        if (nsstrands >= MAX_SSTRANDS) {
            overflow = true;
            return;
        }
        color_segment_rec& s = sstrand[nsstrands++];
        std::memset(&s, 0, sizeof s);
        s.first = std::int16_t(first);
        s.last = std::int16_t(last);
        set_color(s, whitevecs);
    };
    for (int i = a; i <= b && !overflow; i++) {
        if (is_free(pmx, i)) {
            if (!open) first = i - 1;
            open = true;
        } else if (open) {
            open = false;
            add(i);
        }
    }
    if (open && !overflow) add(b + 1);
    if (overflow) {
        nsstrands = 0;
        confirm_msg("More than 400 single strands: the model is not refined.");
        return 0;
    }
    return 1;
}

void set_current_sstrand_color(const std::int16_t* color) {
    if (current_sstrand >= 0 && current_sstrand < nsstrands) set_color(sstrand[current_sstrand], color);
}

int sstrand_step_test() {
    frame_t* f = pmx;
    if (!f) return 2;
    auto answered = [] {
        return !pmx || pmx->ss_step || pmx->ss_skip || pmx->ss_quit || !pmx->ss_movie;
    };
    if (!answered() && !refine_pause(answered)) return 0;
    if (!pmx) return 2;  // the frame was freed during the wait
    if (!f->ss_movie) return 0;
    if (f->ss_step) {
        f->ss_step = 0;
        return 0;
    }
    if (f->ss_skip) {
        f->ss_skip = 0;
        return 1;
    }
    return 2;
}

bool refine_pause(const std::function<bool()>& answered) {
    if (hooks::refine_step_wait) {
        hooks::refine_step_wait(answered);
        return true;
    }
    // The interactive program's local event loop serves when no pause of
    // its own is set.
    if (interactive_mode_flag && local_wait(answered)) return true;
    return false;  // batch mode: every pause answers Step
}

int minimize_current_sstrand(frame_t* frame) {
    if (!frame || current_sstrand < 0 || current_sstrand >= nsstrands) return 0;
    const color_segment_rec& s = sstrand[current_sstrand];
    bg_list.count = 1;
    std::snprintf(bg_list.groups[0].name, sizeof bg_list.groups[0].name, "group %d", 1);
    bg_list.groups[0].first = 2;
    bg_list.groups[0].last = s.last - s.first;
    const std::string base = "sstrand";
    remove_tinker_job_files(base);
    color_segment_rec seg{};
    seg.first = s.first;
    seg.last = s.last;
    setup_utils_tinker(frame);
    if (!mk_pdb_file(base, &seg, 1) || !mk_tinker_files(base, &seg, 1)) return 0;
    run_tinker(base, 0);  // a missing result is reported by the read-back
    return recover_local_segment(frame, base + ".tinker.pdb_2", base, 0);
}

void minimize_stem_sstrands_lc(int s) {
    frame_t* f = pmx;
    if (!f || !stem_ok(f, s)) return;
    nsstrands = 0;
    int a = 0, b = -1;
    if (s == 0) {
        // From the first to the last paired nucleotide: the free tails of
        // the chain are never refined.
        for (int i = 1; i <= f->len && nuc_ok(f, i); i++)
            if (f->nucs[i].paired) {
                if (a == 0) a = i;
                b = i;
            }
    } else {
        const stem_t& S = f->stems[s];
        const int p = first_uncompacted(f, s);
        a = base5(f, p);
        b = base3(f, p);
        if (S.pk_partner != 0 && !S.pk_second && stem_ok(f, S.pk_partner))
            b = base3(f, f->stems[S.pk_partner].first_pair);
    }
    if (a >= 1 && a <= b && !find_range_sstrands(a, b)) return;
    run_sstrands(current_sstrand, true);
}

void minimize_subset_sstrands_lc() {
    frame_t* f = pmx;
    if (!f) return;
    nsstrands = 0;
    const subset_rec* sub = f->selected_subset();
    if (!sub) return;
    const int nseg = sub->nsegments < 200 ? sub->nsegments : 200;
    for (int k = 0; k < nseg; k++)
        if (!find_range_sstrands(sub->segments[k].first, sub->segments[k].last)) return;
    std::fprintf(stderr, "subset: nsstrands=%d\n", nsstrands);
    for (int i = 0; i < nsstrands; i++) std::fprintf(stderr, "%d: b1=%d   b2=%d\n", i, sstrand[i].first, sstrand[i].last);
    run_sstrands(0, false);
}
