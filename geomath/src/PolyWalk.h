#pragma once
// Shared by the polynomial solvers of every degree.

// c[0] x^n + ... + c[n], the powers of x formed by repeated multiplication.
double PolyValue(const double* c, int degree, double x);

// Walks lo, the critical points strictly inside (lo, hi) in ascending order, and hi,
// recording the roots of the polynomial found at the points or by bisection between
// points of opposite sign. Returns the number of roots written, at most the degree.
int WalkForRoots(double* c, int degree, const double* critical, int count, double* roots, double lo, double hi);
