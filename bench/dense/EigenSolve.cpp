/*
 * Keeps Eigen's types out of the header by holding the matrices in a private struct; the
 * constructor copies the caller's arrays, and each solve factors them anew.
 */
#include "EigenSolve.h"

#include <Eigen/Dense>

struct EigenSystem::Data {
    Eigen::MatrixXd a;
    Eigen::VectorXd b;
};

EigenSystem::EigenSystem(const double* column_major, const double* rhs, unsigned n)
    : data_(std::make_unique<Data>()) {
    data_->a = Eigen::Map<const Eigen::MatrixXd>(column_major, n, n);
    data_->b = Eigen::Map<const Eigen::VectorXd>(rhs, n);
}

// Defined here because unique_ptr needs the complete Data to delete it.
EigenSystem::~EigenSystem() = default;

double EigenSystem::Solve() const {
    const Eigen::PartialPivLU<Eigen::MatrixXd> lu(data_->a);
    const Eigen::VectorXd x = lu.solve(data_->b);
    return x.sum();
}
