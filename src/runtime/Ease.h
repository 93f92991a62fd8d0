/*
 * Wraps QEasingCurve in a small value type with one factory per curve shape. The factories go
 * through make(), and those for back and elastic curves then set their shape parameters; callers
 * read the result with valueAt().
 */
#pragma once
#include <QEasingCurve>

namespace runtime {

// Easing curves through QEasingCurve. "strong" is quintic; the default is quadratic out.
struct Ease {
    QEasingCurve curve{QEasingCurve::OutQuad};
    // Expects progress from 0 to 1. The default curve gives 0.75 at 0.5, being 1 minus 0.5
    // squared. Back and elastic curves can return values outside 0 to 1, so callers must not use
    // the result as a bounded fraction.
    double valueAt(double t) const { return curve.valueForProgress(t); }

    static Ease make(QEasingCurve::Type t) { Ease e; e.curve = QEasingCurve(t); return e; }
    static Ease linear() { return make(QEasingCurve::Linear); }
    static Ease quadIn() { return make(QEasingCurve::InQuad); }
    static Ease quadOut() { return make(QEasingCurve::OutQuad); }
    static Ease quadInOut() { return make(QEasingCurve::InOutQuad); }
    // Starts much flatter than quadIn: at 0.5 this gives 0.03125, against 0.25 there.
    static Ease strongIn() { return make(QEasingCurve::InQuint); }
    static Ease strongOut() { return make(QEasingCurve::OutQuint); }
    static Ease strongInOut() { return make(QEasingCurve::InOutQuint); }
    static Ease sineIn() { return make(QEasingCurve::InSine); }
    static Ease sineOut() { return make(QEasingCurve::OutSine); }
    static Ease sineInOut() { return make(QEasingCurve::InOutSine); }
    // A larger overshoot swings further past the range; with the default, the value at 0.5 is
    // about -0.088.
    static Ease backIn(double overshoot = 1.70158) { Ease e = make(QEasingCurve::InBack); e.curve.setOvershoot(overshoot); return e; }
    static Ease backOut(double overshoot = 1.70158) { Ease e = make(QEasingCurve::OutBack); e.curve.setOvershoot(overshoot); return e; }
    static Ease backInOut(double overshoot = 1.70158) { Ease e = make(QEasingCurve::InOutBack); e.curve.setOvershoot(overshoot); return e; }
    static Ease bounceIn() { return make(QEasingCurve::InBounce); }
    static Ease bounceOut() { return make(QEasingCurve::OutBounce); }
    static Ease bounceInOut() { return make(QEasingCurve::InOutBounce); }
    static Ease elasticIn(double amplitude = 1, double period = 0.3) { Ease e = make(QEasingCurve::InElastic); e.curve.setAmplitude(amplitude); e.curve.setPeriod(period); return e; }
    static Ease elasticOut(double amplitude = 1, double period = 0.3) { Ease e = make(QEasingCurve::OutElastic); e.curve.setAmplitude(amplitude); e.curve.setPeriod(period); return e; }
    // The longer default period makes for slower swings than in the one-sided elastic curves.
    static Ease elasticInOut(double amplitude = 1, double period = 0.45) { Ease e = make(QEasingCurve::InOutElastic); e.curve.setAmplitude(amplitude); e.curve.setPeriod(period); return e; }
};

} // namespace runtime
