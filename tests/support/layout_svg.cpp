// Test helpers of the 2D layout: frames from pair lists, layout checks and
// SVG pictures.
#include "support/layout_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "model/model_store.h"
#include "model/stem_topology.h"
#include "support/test_support.h"

// pairs_from1 is read from index 1 to npairs, so it needs npairs + 1 entries and its entry 0 is
// ignored. The length of the sequence sets the length of the frame.
std::unique_ptr<frame_t> make_layout_frame(const std::string& sequence,
                                           const std::vector<pair_rec>& pairs_from1, int npairs) {
    auto f = std::make_unique<frame_t>();
    init_model(f.get());
    const int len = static_cast<int>(sequence.size());
    f->len = f->len_orig = len;
    f->npairs = f->npairs_saved = npairs;
    // Lengths and capacities are set before get_2D_space(), and the sequence and pairs are written
    // only after it. The 400 extra places leave room for pairs added later.
    f->pair_cap = npairs + 400;
    f->tpair_cap = 50;
    get_2D_space(f.get());
    std::copy(sequence.begin(), sequence.end(), f->sequence.begin());
    for (int k = 1; k <= npairs; k++) {
        // Only these four fields are taken over; the rest of the record stays zero. The working
        // and the saved list start out equal.
        pair_rec p{};
        p.base5 = pairs_from1[k].base5;
        p.base3 = pairs_from1[k].base3;
        p.compact = pairs_from1[k].compact;
        p.compaction_added = pairs_from1[k].compaction_added;
        f->pairs[k] = f->pairs_saved[k] = p;
    }
    // Comes last because the stems are derived from the pairs filled in above.
    rebuild_stem_topology(f.get());
    return f;
}

// Sorts the pairs by their first base and shifts them to start at 1: {3,8},{1,10} becomes list[1]
// = 1-10 and list[2] = 3-8. Without a sequence the frame gets len letters A; with one, len is not
// used.
std::unique_ptr<frame_t> make_layout_frame(int len, const pair_list& pairs,
                                           const std::string& sequence) {
    pair_list sorted = pairs;
    std::sort(sorted.begin(), sorted.end());
    std::vector<pair_rec> list(sorted.size() + 1);
    for (size_t k = 0; k < sorted.size(); k++) {
        list[k + 1].base5 = sorted[k].first;
        list[k + 1].base3 = sorted[k].second;
    }
    std::string seq = sequence.empty() ? std::string(len, 'A') : sequence;
    return make_layout_frame(seq, list, static_cast<int>(sorted.size()));
}

float base_distance(const frame_t& f, int i, int j) {
    const float dx = f.xy[i][0] - f.xy[j][0], dy = f.xy[i][1] - f.xy[j][1];
    return std::sqrt(dx * dx + dy * dy);
}

// Indexed by base number, with 0 for unpaired bases and for the end points 0 and len + 1. A stem 1
// of pairs 1-10 and 2-9 sets entries 1, 2, 9 and 10 to 1.
std::vector<int> stem_of_bases(const frame_t& f) {
    std::vector<int> owner(f.len + 2, 0);
    for (int s = 1; s <= f.nstems; s++)
        for (int k = f.stems[s].first_pair; k <= f.stems[s].last_pair; k++) {
            owner[f.pairs[k].base5] = s;
            owner[f.pairs[k].base3] = s;
        }
    return owner;
}

// An empty result means that no problem was found. Every two points are compared, the end points
// included.
std::vector<std::string> layout_problems(const frame_t& f, float min_gap, bool stems_only) {
    std::vector<std::string> out;
    char buf[200];
    for (int i = 0; i <= f.len + 1; i++)
        if (!std::isfinite(f.xy[i][0]) || !std::isfinite(f.xy[i][1])) {
            std::snprintf(buf, sizeof buf, "base %d at a non-finite position", i);
            out.push_back(buf);
        }
    // Stops here because a NaN distance is never >= min_gap, so each comparison with such a base
    // would be reported as too close.
    if (!out.empty()) return out;
    const std::vector<int> owner = stem_of_bases(f);
    for (int i = 0; i <= f.len + 1; i++)
        for (int j = i + 1; j <= f.len + 1; j++) {
            const int si = i <= f.len ? owner[i] : 0, sj = j <= f.len ? owner[j] : 0;
            // With stems_only, just bases of two different stems are compared; neighbours and
            // partners within one stem may be closer than min_gap.
            if (stems_only && (si == 0 || sj == 0 || si == sj)) continue;
            const float d = base_distance(f, i, j);
            if (d >= min_gap) continue;
            std::snprintf(buf, sizeof buf, "bases %d (stem %d) and %d (stem %d) %.3f apart", i,
                          i <= f.len ? owner[i] : 0, j, j <= f.len ? owner[j] : 0, d);
            out.push_back(buf);
            // Ends after 21 messages, so a collapsed layout does not flood the test output.
            if (out.size() > 20) return out;
        }
    return out;
}

bool write_layout_svg(const frame_t& f, const std::string& path, const std::string& title) {
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (int i = 0; i <= f.len + 1; i++) {
        if (!std::isfinite(f.xy[i][0]) || !std::isfinite(f.xy[i][1])) continue;
        x0 = std::min(x0, f.xy[i][0]);
        x1 = std::max(x1, f.xy[i][0]);
        y0 = std::min(y0, f.xy[i][1]);
        y1 = std::max(y1, f.xy[i][1]);
    }
    // x0 is still above x1 only if no point was finite; the picture then gets a box of zero size
    // plus the margins.
    if (x0 > x1) x0 = x1 = y0 = y1 = 0;
    const float margin = 12.0f, k = 6.0f;  // 6 pixels per 2D unit
    // A layout 10 units wide and high gives (10 + 24) * 6 = 204 pixels of width and 224 of height,
    // the extra 20 being the title line.
    const float w = (x1 - x0 + 2 * margin) * k, h = (y1 - y0 + 2 * margin) * k + 20;
    auto X = [&](int i) { return (f.xy[i][0] - x0 + margin) * k; };
    auto Y = [&](int i) { return (y1 - f.xy[i][1] + margin) * k + 20; };  // y upwards

    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << " " << h << "\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    o << "<text x=\"6\" y=\"16\" font-family=\"sans-serif\" font-size=\"13\">" << title
      << " (" << f.len << " bases, " << f.npairs << " pairs)</text>\n";
    // SVG paints in document order, so the backbone and pair lines come before the circles and
    // letters that must lie on top.
    o << "<polyline fill=\"none\" stroke=\"#888\" stroke-width=\"2\" points=\"";
    for (int i = 0; i <= f.len + 1; i++) o << X(i) << "," << Y(i) << " ";
    o << "\"/>\n";
    for (int p = 1; p <= f.npairs; p++) {
        // Pairs marked compact are dashed orange, the others solid blue.
        const pair_rec& q = f.pairs[p];
        o << "<line x1=\"" << X(q.base5) << "\" y1=\"" << Y(q.base5) << "\" x2=\"" << X(q.base3)
          << "\" y2=\"" << Y(q.base3) << "\" stroke=\"" << (q.compact ? "#c60" : "#36c")
          << "\" stroke-width=\"2\"" << (q.compact ? " stroke-dasharray=\"4,3\"" : "") << "/>\n";
    }
    for (int i = 0; i <= f.len + 1; i++) {
        const bool end = i == 0 || i == f.len + 1;
        // Base i is letter i - 1 of the sequence. The end points have no letter, and a zero
        // character is not written as text.
        const char letter = (!end && i - 1 < static_cast<int>(f.sequence.size())) ? f.sequence[i - 1] : ' ';
        o << "<circle cx=\"" << X(i) << "\" cy=\"" << Y(i) << "\" r=\"" << (end ? 4 : 9)
          << "\" fill=\"" << (end ? "#c00" : "#fff") << "\" stroke=\"#333\"/>\n";
        if (!end && letter)
            o << "<text x=\"" << X(i) << "\" y=\"" << Y(i) + 4 << "\" text-anchor=\"middle\" "
              << "font-family=\"monospace\" font-size=\"11\">" << letter << "</text>\n";
        if (!end && i % 10 == 0)
            o << "<text x=\"" << X(i) + 10 << "\" y=\"" << Y(i) - 10
              << "\" font-family=\"sans-serif\" font-size=\"10\" fill=\"#a00\">" << i << "</text>\n";
    }
    o << "</svg>\n";
    std::ofstream out(path);
    out << o.str();
    // False when the file could not be opened or the stream reported a failed write.
    return static_cast<bool>(out);
}

// The file is named after the running test, so a second call in the same test replaces the first
// picture. Outside a test the name falls back to "layout".
void write_test_svg(const frame_t& f) {
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = t ? std::string(t->test_suite_name()) + "_" + t->name() : "layout";
    write_layout_svg(f, output_dir() + "/layout_" + name + ".svg", name);
}
