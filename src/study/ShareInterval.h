#pragma once

// The Beta distribution of a share right after some answers, for the readiness forecast.

// P(X <= x) for X ~ Beta(a, b), a and b above 0.
double betaDistribution(double a, double b, double x);
// The x with P(X <= x) = p.
double betaQuantile(double a, double b, double p);
