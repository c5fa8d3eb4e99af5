/*
 * Gives the standard normal cumulative distribution through the library's complementary error
 * function, and its inverse through rational approximations evaluated by a shared Horner helper.
 * The inverse chooses one of three numerator and denominator pairs by how far p lies from 0.5, and
 * each branch divides two degree-seven polynomials.
 */
#include "study/NormalCurve.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// a0 + a1 x + ... + a7 x^7 (Horner's rule).
double polynomial(const std::array<double, 8>& a, double x)
{
    // Starts from the top coefficient and folds in one lower coefficient per step, so seven
    // multiply-adds cover degree seven.
    double sum = a[7];
    for (int i = 6; i >= 0; --i)
        sum = sum * x + a[size_t(i)];
    return sum;
}

} // namespace

double normalDistribution(double z)
{
    // Using erfc rather than 1 + erf keeps precision in the far lower tail, where the result is
    // tiny. At z = 0 it gives 0.5.
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

double normalQuantile(double p)
{
    // The limits return infinities before any logarithm is taken, so the log never sees zero.
    if (p <= 0)
        return -std::numeric_limits<double>::infinity();
    if (p >= 1)
        return std::numeric_limits<double>::infinity();
    // Wichura's rational approximations (Applied Statistics algorithm AS 241, PPND16), good to
    // about 1e-16: one for the middle of the curve, two for its tails.
    static constexpr std::array<double, 8> MiddleUp = {
        3.3871328727963666080e0,  1.3314166789178437745e+2, 1.9715909503065514427e+3, 1.3731693765509461125e+4,
        4.5921953931549871457e+4, 6.7265770927008700853e+4, 3.3430575583588128105e+4, 2.5090809287301226727e+3};
    static constexpr std::array<double, 8> MiddleDown = {
        1.0000000000000000000e0,  4.2313330701600911252e+1, 6.8718700749205790830e+2, 5.3941960214247511077e+3,
        2.1213794301586595867e+4, 3.9307895800092710610e+4, 2.8729085735721942674e+4, 5.2264952788528545610e+3};
    static constexpr std::array<double, 8> NearUp = {
        1.42343711074968357734e0, 4.63033784615654529590e0,  5.76949722146069140550e0,  3.64784832476320460504e0,
        1.27045825245236838258e0, 2.41780725177450611770e-1, 2.27238449892691845833e-2, 7.74545014278341407640e-4};
    static constexpr std::array<double, 8> NearDown = {
        1.0000000000000000000e0,   2.05319162663775882187e0,  1.67638483018380384940e0,  6.89767334985100004550e-1,
        1.48103976427480074590e-1, 1.51986665636164571966e-2, 5.47593808499534494600e-4, 1.05075007164441684324e-9};
    static constexpr std::array<double, 8> FarUp = {
        6.65790464350110377720e0,  5.46378491116411436990e0,  1.78482653991729133580e0,  2.96560571828504891230e-1,
        2.65321895265761230930e-2, 1.24266094738807843860e-3, 2.71155556874348757815e-5, 2.01033439929228813265e-7};
    static constexpr std::array<double, 8> FarDown = {
        1.0000000000000000000e0,   5.99832206555887937690e-1, 1.36929880922735805310e-1, 1.48753612908506148525e-2,
        7.86869131145613259100e-4, 1.84631831751005468180e-5, 1.42151175831644588870e-7, 2.04426310338993978564e-15};
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.425) {
        // r falls to zero where |q| reaches 0.425, the edge of the middle band, since 0.180625 is
        // 0.425 squared. For p = 0.5, q = 0 and the result is 0.
        const double r = 0.180625 - q * q;
        return q * polynomial(MiddleUp, r) / polynomial(MiddleDown, r);
    }
    // The tail works on the nearer of p and 1 - p. For p = 0.975, r = √(-ln 0.025) ≈ 1.92, which
    // takes the near pair. r above 5 means p lies within about e^-25 of 0 or 1.
    const double r = std::sqrt(-std::log(q < 0 ? p : 1 - p));
    const double tail = r <= 5 ? polynomial(NearUp, r - 1.6) / polynomial(NearDown, r - 1.6)
                               : polynomial(FarUp, r - 5) / polynomial(FarDown, r - 5);
    return q < 0 ? -tail : tail;
}
