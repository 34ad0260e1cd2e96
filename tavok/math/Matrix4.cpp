/*
 * Inverts a 4x4 matrix by factoring a copy of it once and then solving for the inverse column by
 * column. The factors share one array, U on and above the diagonal and L below it with its
 * diagonal of ones left out, and order carries the row swaps. Solving reads both, so the factoring
 * has to come first.
 */
#include "tavok/math/Matrix4.h"

#include <cmath>
#include <utility>

namespace tavok::math
{
namespace
{

constexpr int N = 4;

// Crout's LU decomposition in place; row order records the swaps.
template <typename T> void decompose(T a[N][N], int order[N])
{
    T scale[N];
    for (int i = 0; i < N; ++i)
    {
        T big = 0;
        for (int j = 0; j < N; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        scale[i] = big == 0 ? T(0) : 1 / big; // a zero row makes the matrix singular; keep it finite
    }
    for (int j = 0; j < N; ++j)
    {
        for (int i = 0; i < j; ++i)
        {
            T sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        T big = 0;
        int pivot = j;
        for (int i = j; i < N; ++i)
        {
            T sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // Weighing by the row's largest entry makes rows comparable: for rows (1, 100, 0, 0)
            // and (1, 2, 0, 0) the first entries weigh 0.01 and 0.5, so the second row becomes the
            // pivot.
            const T magnitude = scale[i] * std::fabs(sum);
            if (magnitude >= big) // the last of equal candidates wins
            {
                big = magnitude;
                pivot = i;
            }
        }
        if (pivot != j)
        {
            for (int k = 0; k < N; ++k)
                std::swap(a[pivot][k], a[j][k]);
            // scale[j] is not read after column j, so a one-way copy is enough.
            scale[pivot] = scale[j];
        }
        order[j] = pivot;
        // Keeps the divisions by the pivot, here and in substitute, from dividing by zero.
        if (a[j][j] == 0)
            a[j][j] = T(1e-20);
        if (j != N - 1)
        {
            const T inv = 1 / a[j][j];
            for (int i = j + 1; i < N; ++i)
                a[i][j] *= inv;
        }
    }
}

// Solves L U x = b in place.
template <typename T> void substitute(const T a[N][N], const int order[N], T b[N])
{
    // Leading zeros of b add nothing to the sums, so these start at its first nonzero entry; -1
    // means none yet.
    int first = -1;
    for (int i = 0; i < N; ++i)
    {
        // Replays the swaps of decompose on b while solving downwards with L.
        const int p = order[i];
        T sum = b[p];
        b[p] = b[i];
        if (first >= 0)
            for (int k = first; k < i; ++k)
                sum -= a[i][k] * b[k];
        else if (sum != 0)
            first = i;
        b[i] = sum;
    }
    for (int i = N - 1; i >= 0; --i)
    {
        T sum = b[i];
        for (int k = i + 1; k < N; ++k)
            sum -= a[i][k] * b[k];
        b[i] = sum / a[i][i];
    }
}

} // namespace

template <typename T> Matrix4<T> Matrix4<T>::inverse() const
{
    T lu[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            lu[r][c] = (*this)(r, c);
    int order[N];
    decompose(lu, order);

    Matrix4 result;
    for (int i = 0; i < N; ++i)
    {
        T column[N] = {0, 0, 0, 0};
        column[i] = 1;
        substitute(lu, order, column);
        for (int r = 0; r < N; ++r)
            result.set_element(r, i, column[r]);
    }
    return result;
}

template class Matrix4<float>;

} // namespace tavok::math
