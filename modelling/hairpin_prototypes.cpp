// Hairpin-loop prototypes: built-in tables, capture, and prototype files.
#include "modelling/hairpin_prototypes.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/nucleotides.h"

using namespace modelling_detail;

// One row per loop nucleotide: C1', C4', N. The loops of four to seven and
// the last two of three are taken (mk_hploop_crds) from hairpins GGGC-A(n)-GCCC
// built by this system with closed backbones.
const float hploop3_crds[27] = {
    0.687f, 2.404f, -5.269f, 1.106f, 0.559f, -6.582f, 1.966f, 2.720f, -4.552f,
    -5.190f, 5.674f, -8.416f, -2.945f, 6.089f, -7.827f, -5.796f, 4.329f, -8.300f,
    -9.427f, 9.523f, -6.049f, -7.303f, 10.471f, -5.664f, -9.706f, 8.092f, -5.790f,
};
// Row q starts at element 9q and its point k at 9q + 3k. The N of the third nucleotide here starts
// at 9*2 + 3*2 = 24, which is -5.881.
const float hploop4_crds[36] = {
    2.418f, -2.056f, -8.978f, 3.611f, -0.937f, -7.280f, 1.036f, -2.546f, -8.773f,
    -1.606f, 2.738f, -11.944f, 0.452f, 3.771f, -11.439f, -2.287f, 1.836f, -10.988f,
    -5.963f, 7.385f, -9.636f, -4.046f, 8.740f, -9.854f, -5.881f, 5.978f, -9.183f,
    -9.087f, 9.082f, -6.319f, -7.887f, 11.109f, -6.214f, -8.413f, 7.766f, -6.240f,
};
const float hploop5_crds[45] = {
    4.327f, -3.050f, -8.453f, 5.003f, -1.680f, -6.657f, 2.931f, -3.521f, -8.597f,
    1.095f, 0.496f, -13.152f, 3.142f, 1.507f, -12.564f, 0.125f, 0.038f, -12.131f,
    -3.717f, 4.519f, -13.721f, -1.789f, 5.843f, -14.017f, -3.775f, 3.431f, -12.719f,
    -7.040f, 8.329f, -10.397f, -5.421f, 9.982f, -10.850f, -6.675f, 6.909f, -10.190f,
    -9.580f, 9.266f, -6.471f, -8.635f, 11.423f, -6.355f, -8.749f, 8.054f, -6.647f,
};
const float hploop6_crds[54] = {
    6.154f, -4.002f, -6.733f, 6.041f, -2.016f, -5.467f, 4.948f, -4.799f, -7.051f,
    3.369f, -1.473f, -13.178f, 5.399f, -0.542f, -12.423f, 2.164f, -1.527f, -12.320f,
    -0.548f, 2.297f, -15.894f, 1.569f, 3.303f, -16.151f, -0.970f, 1.672f, -14.621f,
    -5.153f, 6.205f, -14.965f, -3.333f, 7.601f, -15.510f, -4.990f, 4.992f, -14.132f,
    -7.774f, 9.079f, -10.755f, -6.337f, 10.872f, -11.284f, -7.303f, 7.676f, -10.732f,
    -9.969f, 9.464f, -6.558f, -9.162f, 11.671f, -6.369f, -9.082f, 8.331f, -6.904f,
};
const float hploop7_crds[63] = {
    7.209f, -4.544f, -5.110f, 6.671f, -2.336f, -4.485f, 6.166f, -5.547f, -5.424f,
    4.972f, -2.969f, -12.611f, 6.995f, -2.163f, -11.707f, 3.667f, -2.720f, -11.958f,
    2.276f, 0.288f, -16.540f, 4.517f, 1.019f, -16.597f, 1.554f, 0.072f, -15.266f,
    -2.234f, 3.953f, -17.999f, -0.303f, 5.100f, -18.714f, -2.268f, 3.188f, -16.732f,
    -6.529f, 7.717f, -15.639f, -4.869f, 9.190f, -16.437f, -6.189f, 6.422f, -15.006f,
    -8.448f, 9.721f, -10.964f, -7.208f, 11.644f, -11.533f, -7.890f, 8.358f, -11.108f,
    -10.282f, 9.578f, -6.550f, -9.608f, 11.824f, -6.304f, -9.356f, 8.530f, -7.036f,
};

// The pointer carries no length: a table holds 9*n floats, so the caller has to read it with the
// same n it asked for.
const float* hploop_table(int n) {
    switch (n) {
        case 3: return hploop3_crds;
        case 4: return hploop4_crds;
        case 5: return hploop5_crds;
        case 6: return hploop6_crds;
        case 7: return hploop7_crds;
    }
    // Null is how preRefine_hploop learns that a loop length has no built-in table and leaves the
    // loop alone.
    return nullptr;
}

namespace {

// Closing pair (c, d) of stem s; false when the stem or its bases are out
// of the model.
bool closing_pair(const frame_t* f, int s, int* c, int* d) {
    // The order matters: s is checked before it indexes the stems. Stem 0 is refused as well, so
    // only stems from 1 up can close a hairpin.
    if (s <= 0 || !stem_ok(f, s) || f->nucs.empty()) return false;
    *c = base5(f, f->stems[s].last_pair);
    *d = base3(f, f->stems[s].last_pair);
    // *c and *d are already written when this fails, so callers may use them only after true. With
    // d > c the loop length d - c - 1 is never negative, but it is 0 for neighbouring bases, and
    // callers deal with that themselves.
    return nuc_ok(f, *c) && nuc_ok(f, *d) && *d > *c;
}

// Triads of c+1..c+n from 9 floats per nucleotide along axes about origin.
void place_loop(frame_t* f, int c, int n, const float* origin, const float axes[3][3], const float* crds) {
    // Loop nucleotides are taken as consecutive indices after c. With c = 10 and n = 4 the
    // nucleotides 11 to 14 are written.
    for (int q = 0; q < n; q++) {
        const int i = c + 1 + q;
        for (int k = 0; k < 3; k++) {
            const float* v = crds + 9 * q + 3 * k;
            float* p = f->basepos(k, i);
            // Turns local components into model coordinates: origin plus v[0], v[1] and v[2] times
            // the three axes, which are the rows of the matrix. For orthonormal axes this undoes
            // the projection in hploop_crds_text.
            for (int m = 0; m < 3; m++) p[m] = origin[m] + v[0] * axes[0][m] + v[1] * axes[1][m] + v[2] * axes[2][m];
        }
        // Runs only after all three points of the nucleotide are in place, because the atoms are
        // rebuilt from the complete triad.
        update_nuc(f, i);
    }
}

// Accepts a token only if the whole of it is one finite number. "1.5x" fails because end stops at
// the x, an empty token because end does not advance, and "nan" or "inf" because of isfinite.
bool parse_float(const std::string& s, float& v) {
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    v = std::strtof(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && errno == 0 && std::isfinite(v);
}

// A prototype file of a loop of n: per nucleotide a one-letter code and
// nine numbers. False with the message in *error.
bool read_prototype(const std::string& path, int n, std::vector<float>& crds, std::string* error) {
    std::string text;
    if (!read_file(path, &text)) {
        *error = format("Cannot read the hairpin prototype '%s'.", path.c_str());
        return false;
    }
    crds.clear();
    int lineno = 0;
    // Kept outside the line loop, so a nucleotide's ten tokens may be spread over several lines or
    // share a line with the next one.
    int fields = 0;  // of the current nucleotide: 0 the code, 1..9 numbers
    for (const std::string& line : split_lines(text)) {
        lineno++;
        std::istringstream in(line);
        for (std::string tok; in >> tok;) {
            // Tested for each token, so blank lines after the last nucleotide are accepted but
            // further tokens are not. For n = 3 the vector is full at 27 numbers, after 30 tokens,
            // and the 31st is refused.
            if (static_cast<int>(crds.size()) == 9 * n) {
                *error = format("%s, line %d: more than %d nucleotides.", path.c_str(), lineno, n);
                return false;
            }
            if (fields == 0) {
                // The cast is needed because isalpha is undefined for negative char values. The
                // letter only marks the start of a nucleotide: it is neither stored nor compared
                // with the model's base.
                if (tok.size() != 1 || !std::isalpha(static_cast<unsigned char>(tok[0]))) {
                    *error = format("%s, line %d: expected a one-letter code, found '%s'.", path.c_str(), lineno,
                                    tok.c_str());
                    return false;
                }
            } else {
                float v;
                if (!parse_float(tok, v)) {
                    *error = format("%s, line %d: expected a number, found '%s'.", path.c_str(), lineno, tok.c_str());
                    return false;
                }
                crds.push_back(v);
            }
            // Counts 0, 1, ..., 9 and back to 0, so each run of nine numbers must be followed by a
            // new code.
            fields = (fields + 1) % 10;
        }
    }
    // Catches a file that ends early, which the loop above cannot see. The message then names the
    // last line read.
    if (static_cast<int>(crds.size()) != 9 * n || fields != 0) {
        *error = format("%s, line %d: %d nucleotides of a code and nine numbers expected.", path.c_str(), lineno, n);
        return false;
    }
    return true;
}

}  // namespace

// Works in the 5' closing base's own axes, unlike substitute_hp_loop_prototype, which builds its
// axes from two pairs. The spline is not refitted here; hploops does that once for all stems.
int preRefine_hploop(frame_t* f, int s) {
    int c, d;
    if (!closing_pair(f, s, &c, &d) || f->stems[s].nincl != 0) return 0;
    const int n = d - c - 1;
    const float* table = hploop_table(n);
    // get_triads has to succeed before the origin and axes of c are read below. A loop of 0
    // nucleotides ends here too, since it has no table.
    if (!table || !get_triads(f, c, 'V')) return 0;
    float origin[3], axes[3][3];
    // Local copies keep the reference fixed while place_loop writes to the frame.
    std::memcpy(origin, f->basepos(0, c), sizeof origin);
    std::memcpy(axes, f->nucs[c].axes, sizeof axes);
    place_loop(f, c, n, origin, axes, table);
    return 1;
}

int hploops(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || !f->has_3D) return 0;
    int placed = 0;
    for (int s = 1; s <= f->nstems; s++) placed += preRefine_hploop(f, s);
    // The spline fit and the notice come once, after the last loop, and are skipped when nothing
    // moved.
    if (placed) {
        do_splinefit(f);
        slot_changed(slot, slot_change::frames_changed);
    }
    return placed;
}

std::string hploop_crds_text(frame_t* f, int s) {
    int c, d;
    // d - c < 2 means no nucleotide lies between the closing bases. The axes read below depend on
    // get_triads having succeeded for c.
    if (!f->has_3D || !closing_pair(f, s, &c, &d) || d - c < 2 || !get_triads(f, c, 'V')) return "";
    const float* p0 = f->basepos(0, c);
    const float(*ax)[3] = f->nucs[c].axes;
    std::string out;
    for (int i = c + 1; i < d; i++) {
        for (int k = 0; k < 3; k++) {
            const float* p = f->basepos(k, i);
            const float v[3] = {p[0] - p0[0], p[1] - p0[1], p[2] - p0[2]};
            // The offset from c's C1' is projected on each axis, which makes the values
            // independent of where the hairpin lies in the model. No letter codes are written, so
            // the text has the layout of the built-in tables and not the one read_prototype takes.
            out += format("%8.3f%8.3f%8.3f", scalar_prod(v, ax[0]), scalar_prod(v, ax[1]), scalar_prod(v, ax[2]));
            out += k < 2 ? "\n" : "\n\n";
        }
    }
    return out;
}

int mk_hploop_crds(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || !f->has_3D) {
        confirm_msg("No 3D model to take a hairpin loop from.");
        return 0;
    }
    const std::string text = f->nstems >= 1 ? hploop_crds_text(f, 1) : "";
    if (text.empty()) {
        confirm_msg("Stem 1 closes no loop to take as a prototype.");
        return 0;
    }
    // Text that is not empty proves that stem 1 passed closing_pair, so its bases can be looked up
    // again without checks. A file already captured for the same length is replaced.
    const int n = base3(f, f->stems[1].last_pair) - base5(f, f->stems[1].last_pair) - 1;
    const std::string name = format("hploop%d_crds", n);
    std::string err;
    if (!write_file_atomic(name, text, &err)) {
        confirm_msg(format("Cannot write '%s': %s", name.c_str(), err.c_str()));
        return 0;
    }
    return 1;
}

int mk_hp_loop_refvecs(frame_t* f, int s, float origin[3], float axes[3][3]) {
    int c, d;
    if (!closing_pair(f, s, &c, &d)) return 0;
    const stem_t& S = f->stems[s];
    const int before = S.last_pair - 1;
    // The direction of the stem comes from two successive pairs, so a stem of one pair gives no
    // axes.
    if (before < S.first_pair) return 0;
    const int c0 = base5(f, before), d0 = base3(f, before);
    if (!nuc_ok(f, c0) || !nuc_ok(f, d0)) return 0;
    const float* pc = f->basepos(0, c);
    const float* pd = f->basepos(0, d);
    const float* qc = f->basepos(0, c0);
    const float* qd = f->basepos(0, d0);
    float e1[3], h[3];
    for (int m = 0; m < 3; m++) {
        e1[m] = pd[m] - pc[m];
        // Middle of the closing pair minus middle of the pair before it, which points along the
        // stem towards the loop.
        h[m] = 0.5f * (pc[m] + pd[m] - qc[m] - qd[m]);
    }
    const float l1 = std::sqrt(scalar_prod(e1, e1));
    // Coinciding C1' points give no direction, and the division below would fail.
    if (l1 <= 1e-6f) return 0;
    for (float& v : e1) v /= l1;
    const float along = scalar_prod(h, e1);
    // Removes the part of h along e1. With e1 = (1, 0, 0) and h = (1, 0, 3), along is 1 and (0, 0,
    // 3) remains, which is then scaled to (0, 0, 1).
    for (int m = 0; m < 3; m++) h[m] -= along * e1[m];
    const float l2 = std::sqrt(scalar_prod(h, h));
    // Nothing is left when h was parallel to e1, so no second axis exists.
    if (l2 <= 1e-6f) return 0;
    float e3[3];
    for (float& v : h) v /= l2;
    // e1 and h are perpendicular unit vectors by now, so their product has unit length and
    // completes a right-handed set without scaling.
    vector_prod(e1, h, e3);
    // The outputs are written only here, so a call that returns 0 leaves the caller's arrays
    // untouched.
    std::memcpy(origin, pc, 3 * sizeof(float));
    std::memcpy(axes[0], e1, sizeof e1);
    std::memcpy(axes[1], h, sizeof h);
    std::memcpy(axes[2], e3, sizeof e3);
    return 1;
}

int substitute_hp_loop_prototype(frame_t* f) {
    if (f->nucs.empty()) return 0;
    struct placement {
        int c, n;
        float origin[3], axes[3][3];
        std::vector<float> crds;
    };
    // Everything is read and checked before the first loop moves.
    std::vector<placement> todo;
    // The scan ends at the first stem that is not in order; later stems are not looked at.
    for (int s = 1; s <= f->nstems && stem_ok(f, s); s++) {
        int c, d;
        if (f->stems[s].nincl != 0 || !closing_pair(f, s, &c, &d)) continue;
        const int n = d - c - 1;
        // Tested before the axes and the file, so one overlong loop stops the whole call even if
        // no prototype exists for it.
        if (n > max_proto_loop) {
            confirm_msg(format("stem %d: looplen = %d (> 20)", s, n));
            return -1;
        }
        placement p;
        p.c = c;
        p.n = n;
        if (n < 1 || !mk_hp_loop_refvecs(f, s, p.origin, p.axes)) continue;
        const std::string path = format("%s/proto_hp_loop_%d", PROTO_HP_LOOP_DIR.c_str(), n);
        // A missing file just leaves the loop as it is, whereas a file that exists but cannot be
        // used ends the call with -1.
        if (!path_exists(path)) continue;
        std::string error;
        if (!read_prototype(path, n, p.crds, &error)) {
            confirm_msg(error);
            return -1;
        }
        todo.push_back(std::move(p));
    }
    // All axes were taken before this point, so no loop is placed against a frame that an earlier
    // placement changed. Refitting the spline is left to the caller.
    for (const placement& p : todo) place_loop(f, p.c, p.n, p.origin, p.axes, p.crds.data());
    return static_cast<int>(todo.size());
}
