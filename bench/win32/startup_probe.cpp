// Start-up of the calculator against a bare window, under Wine or on Windows, in alternating
// runs: from CreateProcess to the first complete frame, then the peak working set.
//
// Both windows are measured by one rule. From the moment the window is visible its client area
// is read back from the screen (one blit) after pauses of half a millisecond, and each new
// picture is kept with the time it was first seen. The window is finished once its picture has not
// changed for a while and its process waits for input; the first complete frame is the first
// picture from which on the screen shows the finished picture, every pixel of the client area alike
// (but the caret's, which blinks). Its time is the end of the look that first saw it; the look
// before it, which saw something else, began at most the reported resolution earlier.
//
//   startup_probe KORVANE.EXE BARE.EXE [ROUNDS]

#include <windows.h>
// After windows.h, which they need.
#include <mmsystem.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "screen_frames.h"

namespace {

using bench::now_ms;

// The picture unchanged this long, the window is finished: longer than any pause in painting
// a start, shorter than a caret's blink (530 ms), which would otherwise keep it changing.
constexpr double settled_ms = 300;
constexpr double given_up_ms = 30000;
// Between looks: a look takes about 0.1 ms of the display server's time, so it stays free for
// the program watched most of the time.
constexpr LONGLONG pause_100ns = 5000;

// Sleep() counts whole milliseconds (Windows in steps of its timer's period, 1 ms once asked
// for); NtDelayExecution takes 100 ns units, and Wine sleeps that long to the microsecond.
class Pause {
public:
    Pause() {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, "NtDelayExecution") : nullptr;
        delay_ = reinterpret_cast<Delay>(reinterpret_cast<void (*)()>(found));
    }
    void operator()() const {
        LARGE_INTEGER relative{};
        relative.QuadPart = -pause_100ns;
        if (delay_ == nullptr || delay_(FALSE, &relative) < 0) Sleep(1);
    }

private:
    using Delay = LONG(WINAPI*)(BOOLEAN, PLARGE_INTEGER);
    Delay delay_ = nullptr;
};

struct Sample {
    double milliseconds = -1;
    double resolution_ms = 0;  // how much earlier the frame may have been complete
    double shown_ms = 0;       // the first look, once the window was visible
    double peak_mib = 0;
    std::vector<double> look_ms;  // what each look at the screen took
};

HWND find_form(DWORD process_id) {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"KorvaneForm", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(found, &pid);
        if (pid == process_id) return found;
    }
    return nullptr;
}

// Watches the window from the start of its process until its picture has settled.
void watch(const PROCESS_INFORMATION& process, double start, Sample& sample) {
    const Pause pause;
    HWND window = nullptr;
    std::vector<bench::Frame> frames;
    double look_began = start;
    double settled_since = 0;
    std::unique_ptr<bench::ClientCapture> capture;
    bool settled = false;
    while (!settled && now_ms() - start < given_up_ms) {
        const double began = now_ms();
        if (window == nullptr) window = find_form(process.dwProcessId);
        if (capture == nullptr && window != nullptr && IsWindowVisible(window)) {
            capture = std::make_unique<bench::ClientCapture>(window);
            if (!capture->ok()) return;
        }
        if (capture != nullptr) {
            if (!capture->grab()) return;
            const double seen = now_ms();
            sample.look_ms.push_back(seen - began);
            const std::size_t count = static_cast<std::size_t>(capture->width()) *
                                      static_cast<std::size_t>(capture->height());
            if (frames.empty() || !std::equal(capture->pixels(), capture->pixels() + count,
                                              frames.back().pixels.begin())) {
                frames.push_back(
                    {seen - start, look_began - start,
                     std::vector<std::uint32_t>(capture->pixels(), capture->pixels() + count)});
                settled_since = seen;
            } else if (seen - settled_since >= settled_ms &&
                       WaitForInputIdle(process.hProcess, 0) != WAIT_TIMEOUT) {
                settled = true;
            }
        }
        look_began = began;
        if (!settled) pause();
    }
    if (!settled || !capture->same_place(window)) return;
    const bench::Frame& complete =
        frames[bench::first_complete(frames, capture->width(), bench::caret_rect(window))];
    sample.shown_ms = frames.front().seen_ms;
    sample.milliseconds = complete.seen_ms;
    sample.resolution_ms = complete.seen_ms - complete.before_ms;
    // Wine 8: a process that has ended reports no working set; read it while the window shows.
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory)))
        sample.peak_mib = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    PostMessageW(window, WM_CLOSE, 0, 0);
}

Sample run(const std::wstring& exe) {
    Sample sample;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + exe + L"\"";
    const double start = now_ms();
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return sample;
    watch(process, start, sample);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double quartile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return 0;
    return values[static_cast<std::size_t>(
        std::lround(q * static_cast<double>(values.size() - 1)))];
}

// Where the median of what the rounds measure lies, from the order of the rounds alone (each
// as likely above it as below, however the load varies): the k-th value from either end, k as
// large as keeps the chance that the median lies outside within 5 %; with too few rounds for
// that, the extremes, at the confidence they give.
struct Interval {
    double low = 0;
    double high = 0;
    double confidence = 0;
};

Interval median_interval(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0) return {};
    // For the k-th value from either end: the chance that fewer than k rounds lie below the
    // median, and that exactly k - 1 do.
    double exactly = std::pow(0.5, static_cast<double>(n));
    double fewer = exactly;
    std::size_t k = 1;
    while (k < (n + 1) / 2) {
        const double next = exactly * static_cast<double>(n - (k - 1)) / static_cast<double>(k);
        if (2 * (fewer + next) > 0.05) break;
        exactly = next;
        fewer += next;
        ++k;
    }
    return {values[k - 1], values[n - k], 1 - 2 * fewer};
}

struct Series {
    std::vector<double> ms, shown, mib, resolution, look;
    void add(const Sample& sample) {
        ms.push_back(sample.milliseconds);
        shown.push_back(sample.shown_ms);
        mib.push_back(sample.peak_mib);
        resolution.push_back(sample.resolution_ms);
        look.insert(look.end(), sample.look_ms.begin(), sample.look_ms.end());
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::puts("usage: startup_probe KORVANE.EXE BARE.EXE [ROUNDS]");
        return 2;
    }
    const int rounds = argc > 3 ? std::stoi(argv[3]) : 21;
    // Windows sleeps in steps of 15.6 ms unless asked for 1 ms; Wine sleeps to the millisecond.
    timeBeginPeriod(1);
    Series calculator_runs;
    Series bare_runs;
    std::vector<double> ratios;
    // One of each first, not counted: the system's caches warm.
    run(argv[1]);
    run(argv[2]);
    for (int round = 0; round < rounds; ++round) {
        // Taking turns, the order alternating too.
        Sample calculator;
        Sample bare;
        if (round % 2 == 0) {
            calculator = run(argv[1]);
            bare = run(argv[2]);
        } else {
            bare = run(argv[2]);
            calculator = run(argv[1]);
        }
        if (calculator.milliseconds < 0 || bare.milliseconds < 0) {
            std::puts("a run showed no complete frame");
            return 1;
        }
        calculator_runs.add(calculator);
        bare_runs.add(bare);
        ratios.push_back(calculator.milliseconds / bare.milliseconds);
        // Shown: the window first seen visible; complete: the first complete frame, which
        // was on the screen at most the given resolution before.
        std::printf(
            "round %2d: calculator shown %6.1f, complete %6.1f ms (%.1f); bare shown %6.1f, "
            "complete %6.1f ms (%.1f); ratio %.3f\n",
            round + 1, calculator.shown_ms, calculator.milliseconds, calculator.resolution_ms,
            bare.shown_ms, bare.milliseconds, bare.resolution_ms, ratios.back());
    }
    timeEndPeriod(1);
    std::vector<double> resolution = calculator_runs.resolution;
    resolution.insert(resolution.end(), bare_runs.resolution.begin(), bare_runs.resolution.end());
    std::vector<double> look = calculator_runs.look;
    look.insert(look.end(), bare_runs.look.begin(), bare_runs.look.end());
    std::printf("launch to first complete frame, median of %d: calculator %.1f ms, bare %.1f ms\n",
                rounds, median(calculator_runs.ms), median(bare_runs.ms));
    std::printf(
        "launch to the window first seen visible, median: calculator %.1f ms, bare %.1f ms\n",
        median(calculator_runs.shown), median(bare_runs.shown));
    const Interval within = median_interval(ratios);
    std::printf(
        "per-round ratio calculator/bare: median %.3f (quartiles %.3f .. %.3f; the median within "
        "%.3f .. %.3f at %.0f %% confidence)\n",
        median(ratios), quartile(ratios, 0.25), quartile(ratios, 0.75), within.low, within.high,
        100 * within.confidence);
    std::printf(
        "resolution: a frame was complete at most %.2f ms (median; %.2f at most) before its "
        "time; one look at the screen takes %.2f ms (median)\n",
        median(resolution), *std::max_element(resolution.begin(), resolution.end()), median(look));
    const double calculator_mib = median(calculator_runs.mib);
    const double bare_mib = median(bare_runs.mib);
    std::printf("peak working set, median: calculator %.2f MiB, bare %.2f MiB, ratio %.3f\n",
                calculator_mib, bare_mib, calculator_mib / bare_mib);
    return 0;
}
