// One whole SUM computation on an in-memory sheet, and the two conversions on their own.
//   cmake --build build --target sheet_bench && build/bench/sheet_bench

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "base/int_text.h"
#include "sheet/compute_sheet.h"
#include "sheet/cost_sheet.h"

namespace {

// Holds the sheet's texts and colours in plain arrays, so a timed pass involves no window. The
// setters copy the given view into a string of their own, so the caller's text need not outlive
// the call.
class MemorySheet : public CostSheet {
public:
    std::string entry_text(Attribute attribute) const override { return entries[index(attribute)]; }
    std::string cell_text(Race race, Attribute attribute) const override {
        return cells[index(race)][index(attribute)];
    }
    void set_cell_text(Race race, Attribute attribute, std::string_view text) override {
        cells[index(race)][index(attribute)] = text;
    }
    std::string total_text(Race race) const override { return totals[index(race)]; }
    void set_total_text(Race race, std::string_view text) override { totals[index(race)] = text; }
    void set_total_color(Race race, TColor color) override { colors[index(race)] = color; }

    // All six are forms str_to_int accepts: "$10" reads as 16, "  9" as 9 and "+11" as 11.
    std::array<std::string, 6> entries{"14", "12", "$10", "  9", "+11", "8"};
    std::array<std::array<std::string, 6>, 8> cells;
    std::array<std::string, 8> totals;
    std::array<TColor, 8> colors{};
};

// The sheet is built outside the timed loop, so later passes overwrite the texts left by earlier
// ones.
void BM_ComputeSheet(benchmark::State& state) {
    MemorySheet sheet;
    for (auto _ : state) {
        compute_sheet(sheet);
        benchmark::DoNotOptimize(sheet.totals);
    }
}
BENCHMARK(BM_ComputeSheet);

// Cycles through four accepted forms, giving 1, -2147483648, 42 and -1, so the time is an average
// over them.
void BM_StrToInt(benchmark::State& state) {
    const std::array<std::string, 4> texts{"1", "-2147483648", "   +0042", "$FFFFFFFF"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(str_to_int(texts[i++ % texts.size()]));
}
BENCHMARK(BM_StrToInt);

// The "a" fails the digit check, so each pass times building the message, the throw and the catch.
void BM_StrToIntRejects(benchmark::State& state) {
    const std::string text = "12a";
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(str_to_int(text));
        } catch (const std::exception& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
}
BENCHMARK(BM_StrToIntRejects);

void BM_IntToStr(benchmark::State& state) {
    std::uint32_t bits = 0x80000001U;
    for (auto _ : state) {
        benchmark::DoNotOptimize(int_to_str(static_cast<std::int32_t>(bits)));
        // Stepping in unsigned lets the value wrap without signed overflow: -2147483647 is
        // followed by -2147475728.
        bits += 7919U;
    }
}
BENCHMARK(BM_IntToStr);

}  // namespace

BENCHMARK_MAIN();
