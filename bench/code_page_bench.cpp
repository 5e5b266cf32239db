// Times showing a large value and taking it back through the code page:
// clean, with one undecodable byte, and with very many. Run by hand.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window/platform/code_page.h"

namespace {

// Decodes the value for display and encodes it back `runs` times, timing each round trip, and
// returns the median in milliseconds; with 5 runs the sorted times are indexed at 5/2 = 2, the
// middle one.
double MedianMilliseconds(const std::string& value, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        std::string bytes;
        const bool ok = corvale::EncodeFieldText(corvale::DecodeFieldText(value), bytes);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // A failed encode or any changed byte ends the program with status 1, so a printed time is
        // always that of an exact round trip.
        if (!ok || bytes != value) {
            std::fprintf(stderr, "the value did not come back whole\n");
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string clean;
    // The 16-byte pattern is appended until the text reaches 4 << 20 = 4194304 bytes; that is
    // 262144 whole patterns, so the text stops at exactly that size.
    while (clean.size() < (4u << 20))
        clean += "alice,bob,carol,";
    std::string oneBad = clean;
    // Only the middle byte, index 2097152, is replaced by the escaped byte.
    oneBad[oneBad.size() / 2] = '\xFF';
    std::string manyBad;
    // Each item is one escaped byte and four ASCII bytes, which gives the "1/5" of the table
    // header; 1048576 is not a multiple of 5, so the loop ends at 209716 items, 1048580 bytes.
    while (manyBad.size() < (1u << 20))
        manyBad += "\xE9ric,";

    std::printf("Medians of 5 runs in ms: decode for display and encode back.\n");
    std::printf("%-12s %10s %10s %12s\n", "code page", "clean 4MB", "1 bad", "1MB, 1/5 bad");
    for (const char* codePage : {"UTF-8", "Shift_JIS", "windows-1252"}) {
        // The code page is set globally before a row, so all three medians of that row run under
        // it.
        corvale::SetCodePageName(codePage);
        std::printf("%-12s %10.1f %10.1f %12.1f\n", codePage, MedianMilliseconds(clean, 5),
                    MedianMilliseconds(oneBad, 5), MedianMilliseconds(manyBad, 5));
    }
    return 0;
}
