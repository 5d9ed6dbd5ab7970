// Reading a Tinker job's result back into its frame.
#include "modelling/tinker_readback.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "model/file_io.h"
#include "model/pdb_convert.h"
#include "model/pdb_reader.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"


namespace {

// Brings the refined positions of a Tinker result back into the job's frame, all or nothing. Each
// recover function works out which nucleotides it expects, has read_result load and convert the
// file into chains, residues and atoms, and compares the result with the model. Matching positions
// are collected as staged_nuc entries, and commit copies them only after the last check, so a
// failed read-back leaves the model's positions as they were. Three of the paths find a nucleotide
// by its place in a chain; the strand path finds it by the serial stored when the job's PDB file
// was written, so that file must belong to the same job.
struct result_atom {
    std::string name;  // BIOSYM
    float pos[3];
    int serial;        // over the whole converted result, as in the job's PDB file
};
using result_residue = std::vector<result_atom>;
using result_chain = std::vector<result_residue>;

// Room a result takes beyond twice its job's own file: the counter ions'
// lines and the records a program adds.
constexpr std::size_t RESULT_SLACK = 4096;

// Number of atom lines of a PDB text before its counter ions.
int atoms_before_ions(const std::string& text) {
    int n = 0;
    for (const std::string& line : split_lines(text)) {
        if (!is_atom_record(line)) continue;
        // Counting ends at the first counter ion, the same place where read_result stops reading,
        // so both see the same atoms.
        if (get_residue_name(line) == "004") break;
        n++;
    }
    return n;
}

// Reads the job's result "<base>.tinker.pdb_2", which must hold as many
// atoms as the job's own PDB file (a result of another job does not), and
// converts it from Tinker naming to BIOSYM naming chain by chain: every
// chain of a job's file starts with a 5' residue or an H5T cap and ends
// with a 3' residue or an H3T cap, which the converter reads as terminal
// forms. Serial numbers run on over the chains.
bool read_result(const tinker_job& job, std::vector<result_chain>* chains, std::string* why) {
    const std::string result = tinker_job_file(job, ".tinker.pdb_2");
    std::string text, input;
    // This call also bounds the file's size, so an oversized file is turned away before any line
    // is parsed.
    if (!read_tinker_result(job, job.base + ".tinker.pdb_2", ".tinker.pdb", &text, why)) return false;
    if (!read_file(tinker_job_file(job, ".tinker.pdb"), &input)) {
        *why = "The job's own file '" + tinker_job_file(job, ".tinker.pdb") + "' is missing.";
        return false;
    }
    // Ions are left out on both sides, so a different number of them does not make a result look
    // foreign.
    const int have = atoms_before_ions(text), want = atoms_before_ions(input);
    if (have != want) {
        *why = "The file '" + result + "' holds " + std::to_string(have) + " atoms, not the " +
               std::to_string(want) + " of its job: it is not this job's result.";
        return false;
    }
    // Must come before the conversion loop, which hands refnuc to the converter.
    if (!load_ref_data()) {
        *why = "The reference nucleotides cannot be read.";
        return false;
    }
    std::vector<std::string> pieces;
    char chain = 0;
    // Starts true so that the first atom line opens a piece; without it pieces.back() would be
    // called on an empty list. Only an atom line opens a piece, so repeated TER lines leave no
    // empty ones.
    bool cut = true;
    for (const std::string& line : split_lines(text)) {
        if (line.compare(0, 3, "TER") == 0) {
            cut = true;
            continue;
        }
        if (!is_atom_record(line)) continue;
        if (get_residue_name(line) == "004") break;  // the counter ions
        // Either sign is enough for a new piece: a TER between two chains of the same letter, or a
        // change of letter with no TER.
        if (cut || get_chain(line) != chain) pieces.emplace_back();
        cut = false;
        chain = get_chain(line);
        pieces.back() += line + "\n";
    }
    if (pieces.empty()) {
        *why = "The file '" + result + "' holds no atoms.";
        return false;
    }
    // Declared outside the loop because the strand read-back compares these numbers with serials
    // that also run on over the chains. Restarting at each piece would make them ambiguous.
    int serial = 0;
    for (const std::string& piece : pieces) {
        std::string out;
        if (!convert_pdb_text(PDB_TINKER, piece, result, refnuc, &out, why)) return false;
        chains->emplace_back();
        result_chain& c = chains->back();
        int res = -1;
        for (const std::string& line : split_lines(out)) {
            if (!is_atom_record(line)) continue;
            // A residue is a run of atom lines with the same number. The c.empty() test opens the
            // first one even if its number happens to equal the starting value -1.
            if (get_res_no(line) != res || c.empty()) c.emplace_back();
            res = get_res_no(line);
            result_atom a;
            a.name = get_atom_name(line);
            if (!pdb_coords_checked(line, a.pos)) {
                *why = "The file '" + result + "' holds coordinates that are not numbers.";
                return false;
            }
            a.serial = ++serial;
            c.back().push_back(a);
        }
    }
    return true;
}

// The length is bounded by the field's size because a name that fills the whole field has no
// terminating zero.
std::string atom_name(const atom_rec& a) { return std::string(a.name, strnlen(a.name, sizeof a.name)); }

// New positions of every atom of one nucleotide, applied only once the
// whole result has been checked.
struct staged_nuc {
    frame_t* frame;
    // Number of the nucleotide in frame->nucs; pos[k] below belongs to its atoms[k].
    int n;
    std::vector<std::array<float, 3>> pos;
};

// Nucleotides count from 1, so nucs needs one entry more than the highest number: n = 20 asks for
// a size of at least 21.
bool in_frame(frame_t* f, int n) { return f && n >= 1 && n <= f->len && f->nucs.size() > size_t(n); }

// The residue's atoms in the nucleotide's own order (the converter writes
// them so); names must agree.
bool stage_in_order(frame_t* f, int n, const result_residue& r, const std::string& result,
                    std::vector<staged_nuc>* out, std::string* why) {
    const nuc_rec& nu = f->nucs[n];
    // The equal count comes first because the loop below uses k for both lists; after it, k cannot
    // run past the nucleotide's atoms.
    if (r.size() != size_t(nu.atom_count)) {
        *why = "The file '" + result + "' gives nucleotide " + std::to_string(n) + " " +
               std::to_string(r.size()) + " atoms instead of " + std::to_string(nu.atom_count) + ".";
        return false;
    }
    staged_nuc s{f, n, {}};
    for (size_t k = 0; k < r.size(); k++) {
        if (r[k].name != atom_name(nu.atoms[k])) {
            *why = "The file '" + result + "' does not fit nucleotide " + std::to_string(n) + ": atom '" +
                   r[k].name + "' where '" + atom_name(nu.atoms[k]) + "' belongs.";
            return false;
        }
        s.pos.push_back({r[k].pos[0], r[k].pos[1], r[k].pos[2]});
    }
    out->push_back(std::move(s));
    return true;
}

// Each atom of the residue sets the nucleotide's atom of the same name;
// every atom of the nucleotide must be given.
bool stage_by_name(frame_t* f, int n, const result_residue& r, const std::string& result,
                   std::vector<staged_nuc>* out, std::string* why) {
    const nuc_rec& nu = f->nucs[n];
    staged_nuc s{f, n, std::vector<std::array<float, 3>>(size_t(nu.atom_count))};
    // Remembers which atoms were given, since an atom left out would otherwise be staged at 0, 0,
    // 0.
    std::vector<bool> set(size_t(nu.atom_count), false);
    for (const result_atom& a : r) {
        // Linear search by name, so the residue may list its atoms in any order. A name the
        // nucleotide lacks ends the read-back, and if a name comes twice the later position
        // stands.
        int k = 0;
        while (k < nu.atom_count && atom_name(nu.atoms[k]) != a.name) k++;
        if (k == nu.atom_count) {
            *why = "Error: atom_name '" + a.name + "' not found.";
            return false;
        }
        s.pos[size_t(k)] = {a.pos[0], a.pos[1], a.pos[2]};
        set[size_t(k)] = true;
    }
    for (int k = 0; k < nu.atom_count; k++) {
        if (!set[size_t(k)]) {
            *why = "The file '" + result + "' gives nucleotide " + std::to_string(n) + " no atom '" +
                   atom_name(nu.atoms[k]) + "'.";
            return false;
        }
    }
    out->push_back(std::move(s));
    return true;
}

// Writes the staged positions; the local coordinates follow, so a later
// rebuild from the triads keeps the refined atoms.
void commit(const std::vector<staged_nuc>& staged) {
    // Nothing in this loop can refuse a nucleotide, so call it only when all staging has
    // succeeded. Each entry holds one position per atom of its nucleotide, which both staging
    // functions and the strand path ensure.
    for (const staged_nuc& s : staged) {
        nuc_rec& nu = s.frame->nucs[s.n];
        for (size_t k = 0; k < s.pos.size(); k++) std::memcpy(nu.atoms[k].pos, s.pos[k].data(), sizeof nu.atoms[k].pos);
        mk_local_coords(nu);
    }
}

bool chain_lengths_fit(const std::vector<result_chain>& chains, const std::vector<int>& lengths,
                       const std::string& result, std::string* why) {
    // Callers index chains[c][n - first] without a further check, so both the number of chains and
    // the residues in each must agree before any staging.
    if (chains.size() != lengths.size()) {
        *why = "The file '" + result + "' holds " + std::to_string(chains.size()) + " chains instead of " +
               std::to_string(lengths.size()) + ".";
        return false;
    }
    for (size_t c = 0; c < chains.size(); c++) {
        if (chains[c].size() != size_t(lengths[c])) {
            *why = "The file '" + result + "' holds " + std::to_string(chains[c].size()) + " residues in chain " +
                   std::to_string(c + 1) + " instead of " + std::to_string(lengths[c]) + ".";
            return false;
        }
    }
    return true;
}

// Shows the refinement's message and, when there is one, the fault.
int fail(const std::string& diverged, const std::string& why) {
    // The result is always 0, which lets callers write "return fail(...)" for message and status
    // in one step.
    confirm_msg(why.empty() ? diverged : diverged + "\n" + why);
    return 0;
}

}  // namespace

bool read_tinker_result(const tinker_job& job, const std::string& name, const char* own_ext, std::string* text,
                        std::string* why) {
    // Here name is a full file name, while own_ext is just the ending that follows the job's base
    // name.
    const std::string path = tinker_job_path(job, name), own = tinker_job_file(job, own_ext);
    struct stat st, own_st;
    if (stat(path.c_str(), &st) != 0) {
        *why = "The file '" + path + "' does not exist!";
        return false;
    }
    if (stat(own.c_str(), &own_st) != 0) {
        *why = "The job's own file '" + own + "' is missing.";
        return false;
    }
    // The job's own file sets the scale: if it has 10000 bytes, a result may have up to 2 * 10000
    // + 4096 = 24096, and that size itself still passes.
    const std::size_t limit = 2 * static_cast<std::size_t>(own_st.st_size) + RESULT_SLACK;
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        *why = "The file '" + path + "' holds " + std::to_string(st.st_size) + " bytes, more than the " +
               std::to_string(limit) + " a result of this job can: it is not this job's result.";
        return false;
    }
    std::string err;
    // The same limit goes to the read as well, because the size from stat may be out of date by
    // then.
    if (!read_file_at_most(path, limit, text, &err)) {
        *why = "The file '" + path + "' cannot be read: " + err + ".";
        return false;
    }
    return true;
}

int recover_local_segment(const tinker_job& job, int mode) {
    const char* const diverged = "Refinement diverged!";
    frame_t* frame = job.frame;
    if (!frame || frame->len < 1) return 0;
    // Without a single strand or a branch stem the range is the whole model, and inner stays false
    // so that its end nucleotides are replaced too.
    int first = 1, last = frame->len;
    bool inner = false;
    if (mode == 0) {
        // The job's one segment: the strand with its two fixed neighbours.
        if (job.segments.size() != 1 || job.second) return fail(diverged, "The job is not a single strand's.");
        first = job.segments[0].first;
        last = job.segments[0].last;
        inner = true;
    } else if (frame->branch_stem != 0) {
        const int s = frame->branch_stem;
        // Any stem number that is negative or past the list turns into -1 here, so the one test
        // below covers a bad stem as well as a stem without a pair.
        const int fp = s > 0 && size_t(s) < frame->stems.size() ? frame->stems[size_t(s)].first_pair : -1;
        if (fp < 1 || size_t(fp) >= frame->pairs.size()) return fail(diverged, "The branch stem has no pair.");
        // The range runs from one base of the stem's first pair to the other. That pair is the
        // fixed frame of the branch, hence inner.
        first = frame->pairs[size_t(fp)].base5;
        last = frame->pairs[size_t(fp)].base3;
        inner = true;
    }
    if (!in_frame(frame, first) || !in_frame(frame, last) || first > last)
        return fail(diverged, "Nucleotides " + std::to_string(first) + "-" + std::to_string(last) +
                                  " do not lie in the model.");
    const std::string result = tinker_job_file(job, ".tinker.pdb_2");
    // Chain 0 holds the range, with the context nucleotides that continue it.
    const std::vector<tinker_chain> written = tinker_job_chains(job);
    std::vector<int> lengths;
    for (const tinker_chain& c : written) lengths.push_back(c.last - c.first + 1);
    if (job.second) lengths = {last - first + 1};  // the two-model form is no chain's read-back
    // Number of the nucleotide that chains[0][0] stands for. If the file's first chain is 3..12
    // and the range is 5..10, nucleotide 6 is found at chains[0][3].
    const int chain0 = written.empty() ? first : written[0].first;
    // Needed for the index n - chain0 below: a range that starts before the chain would make it
    // negative, and one that ends after it would run past the residues.
    if (chain0 > first || (!written.empty() && written[0].last < last))
        return fail(diverged, "The job's file does not hold nucleotides " + std::to_string(first) + "-" +
                                  std::to_string(last) + ".");
    std::vector<result_chain> chains;
    std::string why;
    if (!read_result(job, &chains, &why) || !chain_lengths_fit(chains, lengths, result, &why))
        return fail(diverged, why);
    // With range 5..10, an inner read-back stages 6 to 9 and a full one stages 5 to 10.
    std::vector<staged_nuc> staged;
    // Inner read-back: the two fixed nucleotides keep their places.
    for (int n = inner ? first + 1 : first; n <= (inner ? last - 1 : last); n++)
        if (!stage_in_order(frame, n, chains[0][size_t(n - chain0)], result, &staged, &why)) return fail(diverged, why);
    commit(staged);
    return 1;
}

int recover_loop(const tinker_job& job, const color_segment_rec* strands, int nstrands) {
    const char* const diverged = "Loop refinement diverged!";
    frame_t* frame = job.frame;
    const std::string result = tinker_job_file(job, ".tinker.pdb_2");
    if (!frame || !strands || nstrands < 1) return fail(diverged, "No loop strands.");
    // Strand ends may carry a minus sign, so their absolute values are used throughout. The span
    // reaches from the first strand's start to the last strand's end, which relies on the strands
    // being in order.
    const int span_first = std::abs(int(strands[0].first));
    const int span_last = std::abs(int(strands[nstrands - 1].last));
    if (!in_frame(frame, span_first) || !in_frame(frame, span_last) || span_first > span_last)
        return fail(diverged, "The loop does not lie in the model.");
    std::vector<result_chain> chains;
    std::string why;
    // The result must be one chain that covers the whole span, including nucleotides between
    // strands that are not read back.
    if (!read_result(job, &chains, &why) ||
        !chain_lengths_fit(chains, {span_last - span_first + 1}, result, &why))
        return fail(diverged, why);
    std::vector<staged_nuc> staged;
    // One flag per nucleotide of the span, so a nucleotide shared by two strands is staged once.
    std::vector<bool> done(size_t(span_last - span_first + 1), false);
    for (int k = 0; k < nstrands; k++) {
        const int a = std::abs(int(strands[k].first)), b = std::abs(int(strands[k].last));
        // The start of each strand is left alone, but its end is skipped only for the last strand.
        // Strands 5..8 and 12..15 stage 6, 7, 8 and then 13, 14.
        const int to = k == nstrands - 1 ? b - 1 : b;
        for (int n = a + 1; n <= to; n++) {
            // Guards the index into done and into the chain, since only the outer ends of the
            // first and last strand were checked above.
            if (n < span_first || n > span_last) return fail(diverged, "A loop strand leaves the loop's span.");
            if (done[size_t(n - span_first)]) continue;
            done[size_t(n - span_first)] = true;
            if (!stage_by_name(frame, n, chains[0][size_t(n - span_first)], result, &staged, &why))
                return fail(diverged, why);
        }
    }
    commit(staged);
    return 1;
}

int recover_subset(const tinker_job& job) {
    const char* const diverged = "Subset refinement diverged!";
    frame_t* frame = job.frame;
    if (!frame) return 0;
    const std::string result = tinker_job_file(job, ".tinker.pdb_2");
    struct seg {
        frame_t* f;
        int first, last;
    };
    // The order matters: entry c is matched with chain c of the result, so it has to follow the
    // order in which the job's chains were written.
    std::vector<seg> segs;
    // Here both models are read back over their full length, the job's frame first and job.second
    // after it.
    if (frame->ab_model) {
        if (!job.second) return fail(diverged, "Model A is not loaded.");
        segs.push_back({frame, 1, frame->len});
        segs.push_back({job.second, 1, job.second->len});
    } else {
        const subset_rec* s = frame->selected_subset();
        if (!s) return fail(diverged, "No subset is selected.");
        for (int k = 0; k < s->nsegments && k < 200; k++)
            segs.push_back({frame, s->segments[k].first, s->segments[k].last});
    }
    std::vector<int> lengths;
    for (const seg& s : segs) {
        if (!in_frame(s.f, s.first) || !in_frame(s.f, s.last) || s.first > s.last)
            return fail(diverged, "Segment " + std::to_string(s.first) + "-" + std::to_string(s.last) +
                                      " does not lie in the model.");
        lengths.push_back(s.last - s.first + 1);
    }
    std::vector<result_chain> chains;
    std::string why;
    if (!read_result(job, &chains, &why) || !chain_lengths_fit(chains, lengths, result, &why))
        return fail(diverged, why);
    std::vector<staged_nuc> staged;
    // Both ends of each segment keep their places. Segment 5..9 takes 6, 7 and 8 from residues 1
    // to 3 of its chain, and a segment of one or two nucleotides gives nothing.
    for (size_t c = 0; c < segs.size(); c++)
        for (int n = segs[c].first + 1; n < segs[c].last; n++)
            if (!stage_in_order(segs[c].f, n, chains[c][size_t(n - segs[c].first)], result, &staged, &why))
                return fail(diverged, why);
    commit(staged);
    return 1;
}

// The free nucleotides of every strand, each found in the result by the
// serial its P atom got in the job's PDB file.
static int recover_sstrands_by_serial(const tinker_job& job, const sstrand_run& run, const char* diverged) {
    frame_t* f = job.frame;
    if (!f) return 0;
    const std::string result = tinker_job_file(job, ".tinker.pdb_2");
    std::vector<result_chain> chains;
    std::string why;
    if (!read_result(job, &chains, &why)) return fail(diverged, why);
    // Flat view of the result in serial order. The pointers lead into chains, which must therefore
    // stay unchanged until staging is done.
    std::vector<const result_atom*> atoms;
    for (const result_chain& c : chains)
        for (const result_residue& r : c)
            for (const result_atom& a : r) atoms.push_back(&a);
    std::vector<staged_nuc> staged;
    // Shared by all strands and only ever moved forward, so strands must come in the order of
    // their serials. If the search stands at 60 and the next P has serial 40, the read-back fails.
    size_t at = 0;
    for (const color_segment_rec& strand : run.strands) {
        for (int j = strand.first + 1; j <= strand.last - 1; j++) {
            if (!in_frame(f, j)) return fail(diverged, "Strand nucleotide " + std::to_string(j) + " is not in the model.");
            const nuc_rec& nu = f->nucs[size_t(j)];
            const int p = nu.role[ROLE_P];
            // Stays 0 when the nucleotide has no P atom or its P was not written to the job's
            // file; the test below then refuses it.
            const int want = p >= 0 && p < nu.atom_count ? nu.atoms[p].serial : 0;
            while (at < atoms.size() && atoms[at]->serial < want) at++;
            // The end of the list is tested before atoms[at] is read. Equality is needed because
            // the search stops at the first serial not below want, which may already be a later
            // atom.
            if (want <= 0 || at == atoms.size() || atoms[at]->serial != want) {
                char msg[96];
                std::snprintf(msg, sizeof msg, "Error: atom_no=%d,atom_no_start=%d",
                              at < atoms.size() ? atoms[at]->serial : 0, want);
                return fail(diverged, msg);
            }
            staged_nuc st{f, j, {}};
            // Matching starts at the P just found, so P has to be the nucleotide's first atom.
            // From the second atom on, an HO3' in the result is passed over; the first needs no
            // such step because its serial has fixed it.
            for (int k = 0; k < nu.atom_count; k++) {
                while (k > 0 && at < atoms.size() && atoms[at]->name == "HO3'") at++;
                // Tested after the skip above, which may itself have reached the end of the list.
                if (at == atoms.size()) return fail(diverged, "The file '" + result + "' ends inside nucleotide " + std::to_string(j) + ".");
                if (atoms[at]->name != atom_name(nu.atoms[k])) {
                    char msg[96];
                    std::snprintf(msg, sizeof msg, "error: %d %s %s", atoms[at]->serial, atoms[at]->name.c_str(),
                                  atom_name(nu.atoms[k]).c_str());
                    return fail(diverged, msg);
                }
                st.pos.push_back({atoms[at]->pos[0], atoms[at]->pos[1], atoms[at]->pos[2]});
                at++;
            }
            staged.push_back(std::move(st));
        }
    }
    commit(staged);
    return 1;
}

// Differs from recover_subset_sstrands only in the spelling of the message; a change to the shared
// function affects both.
int recover_stem_sstrands(const tinker_job& job, const sstrand_run& run) {
    return recover_sstrands_by_serial(job, run, "SStrand refinement diverged!");
}

int recover_subset_sstrands(const tinker_job& job, const sstrand_run& run) {
    return recover_sstrands_by_serial(job, run, "Sstrand refinement diverged!");
}
