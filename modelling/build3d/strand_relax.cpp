// Strand clashes relieved along the score's gradient in torsion space.
#include "modelling/build3d/strand_relax.h"

#include <algorithm>
#include <cmath>

#include "modelling/build3d/least_squares_closure.h"

namespace {

constexpr double END_WEIGHT = 10;  // of the end's squared error (per Å²) against the clash score

double merit(const clash_stats& s, const backbone_chain& c, const std::vector<vec3>& pos, const relax_options& opt) {
    const double e = end_error(c);
    double m = s.score + END_WEIGHT * e * e;
    if (opt.home)
        for (size_t r = 0; r < pos.size(); r++)
            if ((*opt.homed)[r]) m += opt.home_weight * distance2(pos[r], (*opt.home)[r]);
    return m;
}

// The homes' pull added to the clash gradient.
void add_home_gradient(const std::vector<vec3>& pos, const relax_options& opt, std::vector<vec3>* grad) {
    if (!opt.home) return;
    for (size_t r = 0; r < pos.size(); r++)
        if ((*opt.homed)[r]) (*grad)[r] = (*grad)[r] + (2 * opt.home_weight) * (pos[r] - (*opt.home)[r]);
}

}  // namespace

relax_result relax_strand(backbone_chain* c, clash_grid* held, strand_atoms* s, const relax_options& opt) {
    relax_result res;
    std::vector<vec3> grad, g2;
    std::vector<double> tgrad, jac;
    kept_chain before;  // the chain before a step
    std::vector<vec3> before_pos;  // ... and the strand's atoms
    place_riders(*c, &s->pos);
    // The heavy atoms first, where they clash: the strand is then not sound.
    bool heavy = opt.heavy_steps > 0 && !opt.home;
    if (heavy) {
        res.clashes = held->score_gradient(s->nuc, s->kind, s->pos, &grad, 0, SIZE_MAX, HUGE_VAL, true);
        heavy = !res.clashes.sound();
    }
    if (!heavy) {
        res.clashes = held->score_gradient(s->nuc, s->kind, s->pos, &grad);
        if (res.clashes.sound() && !opt.when_sound && !opt.home) {
            res.error = end_error(*c);
            return res;
        }
    }
    add_home_gradient(s->pos, opt, &grad);
    double m = merit(res.clashes, *c, s->pos, opt);
    double eta = 0;  // set from the first gradient
    lsq_options closing;
    closing.max_steps = 3;
    std::vector<double> kept_step, kept_grad;  // the last step kept and the gradient it went down
    bool after_kept = false;
    for (; res.steps < opt.steps && (res.clashes.score > 0 || opt.home || heavy); res.steps++) {
        if (heavy && (res.steps >= opt.heavy_steps || res.clashes.sound())) {
            // On to every atom.
            heavy = false;
            res.clashes = held->score_gradient(s->nuc, s->kind, s->pos, &grad);
            if (res.clashes.sound()) break;
            m = merit(res.clashes, *c, s->pos, opt);
            after_kept = false;
        }
        torsion_gradient(*c, s->pos, grad, &tgrad);
        double big = 0;
        for (double g : tgrad) big = std::max(big, std::fabs(g));
        if (big < 1e-9) break;
        if (eta == 0) eta = opt.max_turn / big;
        // After a kept step, the length the gradient's change over it gives.
        if (after_kept) {
            double ss = 0, sy = 0;
            for (size_t v = 0; v < tgrad.size() && v < kept_step.size(); v++) {
                ss += kept_step[v] * kept_step[v];
                sy += kept_step[v] * (tgrad[v] - kept_grad[v]);
            }
            if (sy > 0) eta = ss / sy;
        }
        after_kept = false;
        if (c->closed) end_jacobian(*c, &jac);
        const std::vector<double> step = null_space_step(*c, jac, tgrad, eta, opt.max_turn);
        before.take(*c);
        before_pos = s->pos;
        for (size_t v = 0; v < step.size(); v++) turn_variable(c, v, step[v]);
        rebuild_chain(c);
        // What the step's first-order closure leaves, a few closing steps take.
        if (c->closed) close_by_least_squares(c, closing);
        place_riders(*c, &s->pos);
        // A step whose score alone passes the merit it has to beat, and that
        // leaves a clash, is taken back whatever the rest: its sums may stop
        // there. A step that makes the strand sound, closed, is kept even
        // where its merit is higher: soundness is what the relief is for.
        const clash_stats st = held->score_gradient(s->nuc, s->kind, s->pos, &g2, 0, SIZE_MAX, m, heavy);
        const double m2 = merit(st, *c, s->pos, opt);
        if (m2 < m || (st.sound() && !res.clashes.sound() && end_error(*c) <= opt.closed_within)) {
            add_home_gradient(s->pos, opt, &g2);
            kept_step = step;
            kept_grad = tgrad;
            after_kept = true;
            res.clashes = st;
            grad.swap(g2);
            m = m2;
            eta *= 1.5;
            if (st.sound() && !opt.home && !heavy) {
                res.steps++;
                break;
            }
        } else {
            // Taken back to the chain and the atoms as they were.
            before.give(c);
            s->pos.swap(before_pos);
            eta *= 0.4;
        }
    }
    if (heavy) res.clashes = held->score(s->nuc, s->kind, s->pos);
    res.error = end_error(*c);
    return res;
}
