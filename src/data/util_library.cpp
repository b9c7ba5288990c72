#include "data/util_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "framework/core/random.h"

namespace data {

int CopyFilePreservingDate(const std::string& source, const std::string& target) {
    struct stat st{};
    if (::stat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 1;
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return 1;
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return 2;
    }
    auto fail = [&](int code) {
        ::close(out);
        ::unlink(target.c_str());
        ::close(in);
        return code;
    };
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) return fail(3);
        if (got > 0) {
            ssize_t put = ::write(out, buffer, static_cast<size_t>(got));
            if (put != got) return fail(4);
        }
        if (got < static_cast<ssize_t>(sizeof buffer)) break;
    }
    struct stat now{};
    if (::fstat(in, &now) != 0) return fail(5);
    struct timespec times[2] = {now.st_atim, now.st_mtim};
    ::futimens(out, times);
    ::fchmod(out, now.st_mode & 07777);
    ::close(out);
    ::close(in);
    return 0;
}

long double IntegerPowerOf(long double x, int32_t n) {
    long double result = 1;
    int64_t m = n < 0 ? -static_cast<int64_t>(n) : n;
    while (m > 0) {
        if (m & 1) {
            result *= x;
            --m;
        } else {
            x *= x;
            m /= 2;
        }
    }
    return n < 0 ? 1 / result : result;
}

long double PowerOf(long double x, long double y) {
    if (y == 0) return 1;
    if (x == 0 && y > 0) return 0;
    if (y == std::trunc(y) && std::fabs(y) <= 2147483647.0L) {
        if (x == 0) throw EZeroDivide("Floating point division by zero");
        return IntegerPowerOf(x, static_cast<int32_t>(y));
    }
    if (x < 0) throw EInvalidOp("Invalid floating point operation");
    if (x == 0) throw EZeroDivide("Floating point division by zero");
    return std::exp(y * std::log(x));
}

namespace {

// Quickselect with a pivot drawn by the process-wide generator; `larger` orders descending.
long double KthSelect(const std::vector<double>& data, int k, bool larger) {
    const int n = static_cast<int>(data.size());
    if (n < 1) throw EUtStatError(kUtStatNoData, fw::CodedMessage(fw::UtMessageTable(), kUtStatNoData));
    if (k < 1 || k > n) throw EUtStatError(kUtStatBadK, fw::CodedMessage(fw::UtMessageTable(), kUtStatBadK));
    std::vector<double> a = data;
    int low = 0, high = n - 1;
    while (low < high) {
        double pivot = a[static_cast<size_t>(low + fw::Random(high - low + 1))];
        int i = low, j = high;
        do {
            if (larger) {
                while (a[static_cast<size_t>(i)] > pivot) ++i;
                while (a[static_cast<size_t>(j)] < pivot) --j;
            } else {
                while (a[static_cast<size_t>(i)] < pivot) ++i;
                while (a[static_cast<size_t>(j)] > pivot) --j;
            }
            if (i <= j) {
                std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j < k - 1) low = i;
        if (k - 1 < i) high = j;
    }
    return a[static_cast<size_t>(k - 1)];
}

}  // namespace

long double KthLargest(const std::vector<double>& data, int k) { return KthSelect(data, k, true); }
long double KthSmallest(const std::vector<double>& data, int k) { return KthSelect(data, k, false); }

long double MedianOf(const std::vector<double>& data) {
    const int n = static_cast<int>(data.size());
    if (n <= 0) throw EUtStatError(kUtStatNoData, fw::CodedMessage(fw::UtMessageTable(), kUtStatNoData));
    if (n % 2 == 1) return KthLargest(data, n / 2 + 1);
    return (KthLargest(data, n / 2 + 1) + KthLargest(data, n / 2)) / 2;
}

int RankOf(double value, const std::vector<double>& data, bool fromStart) {
    const int n = static_cast<int>(data.size());
    if (n <= 0) throw EUtStatError(kUtStatNoData, fw::CodedMessage(fw::UtMessageTable(), kUtStatNoData));
    if (fromStart) {
        for (int i = 0; i < n; ++i)
            if (data[static_cast<size_t>(i)] == value) return i + 1;
        return 0;
    }
    for (int i = n - 1; i >= 0; --i)
        if (data[static_cast<size_t>(i)] == value) return n - i;
    return 0;
}

}  // namespace data
