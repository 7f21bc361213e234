// Start-up of the calculator against a bare window, under Wine or on Windows, in alternating
// runs: from CreateProcess to the first complete frame, that is every white label of the
// window (the calculator's 56 cells and totals, the bare window's one) painted white on the
// screen; then the peak working set once the window is closed.
//
//   startup_probe KORVANE.EXE BARE.EXE [ROUNDS]

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Sample {
    double milliseconds = -1;
    double peak_mib = 0;
};

double now_ms() {
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The white labels' top left corners, as designed: the cells and the totals, or the one label.
std::vector<POINT> white_places(bool calculator) {
    if (!calculator) return {{400, 50}};
    std::vector<POINT> places;
    for (int top = 50; top <= 190; top += 20)
        for (int left = 100; left <= 400; left += 50) places.push_back({left, top});
    return places;
}

bool painted(HWND window, const std::vector<POINT>& places) {
    if (!IsWindowVisible(window)) return false;
    HDC screen = GetDC(nullptr);
    bool all = true;
    for (POINT place : places) {
        POINT at{place.x + 1, place.y + 1};
        ClientToScreen(window, &at);
        if (GetPixel(screen, at.x, at.y) != RGB(255, 255, 255)) {
            all = false;
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return all;
}

Sample run(const std::wstring& exe, bool calculator) {
    Sample sample;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + exe + L"\"";
    const double start = now_ms();
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return sample;
    const std::vector<POINT> places = white_places(calculator);
    HWND window = nullptr;
    while (now_ms() - start < 30000) {
        if (window == nullptr) {
            HWND found = nullptr;
            while ((found = FindWindowExW(nullptr, found, L"KorvaneForm", nullptr)) != nullptr) {
                DWORD pid = 0;
                GetWindowThreadProcessId(found, &pid);
                if (pid == process.dwProcessId) window = found;
            }
        }
        if (window != nullptr && painted(window, places)) {
            sample.milliseconds = now_ms() - start;
            break;
        }
        // Reading the screen costs the X server too: not so often that the probe slows the run.
        Sleep(5);
    }
    // Wine 8: a process that has ended reports no working set; read it while the window shows.
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory)))
        sample.peak_mib = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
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
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::puts("usage: startup_probe KORVANE.EXE BARE.EXE [ROUNDS]");
        return 2;
    }
    const int rounds = argc > 3 ? std::stoi(argv[3]) : 10;
    std::vector<double> calculator_ms, bare_ms, ratios, calculator_mib, bare_mib;
    // One of each first, not counted: the system's caches warm.
    run(argv[1], true);
    run(argv[2], false);
    for (int round = 0; round < rounds; ++round) {
        // Taking turns, the order alternating too.
        Sample calculator;
        Sample bare;
        if (round % 2 == 0) {
            calculator = run(argv[1], true);
            bare = run(argv[2], false);
        } else {
            bare = run(argv[2], false);
            calculator = run(argv[1], true);
        }
        if (calculator.milliseconds < 0 || bare.milliseconds < 0) {
            std::puts("a run showed no complete frame");
            return 1;
        }
        calculator_ms.push_back(calculator.milliseconds);
        bare_ms.push_back(bare.milliseconds);
        ratios.push_back(calculator.milliseconds / bare.milliseconds);
        calculator_mib.push_back(calculator.peak_mib);
        bare_mib.push_back(bare.peak_mib);
        std::printf("round %2d: calculator %7.1f ms, bare %7.1f ms, ratio %.3f\n", round + 1,
                    calculator.milliseconds, bare.milliseconds, ratios.back());
    }
    std::printf("launch to first complete frame, median of %d: calculator %.1f ms, bare %.1f ms\n",
                rounds, median(calculator_ms), median(bare_ms));
    std::printf("per-round ratio calculator/bare: median %.3f (quartiles %.3f .. %.3f)\n",
                median(ratios), quartile(ratios, 0.25), quartile(ratios, 0.75));
    std::printf("peak working set, median: calculator %.2f MiB, bare %.2f MiB\n",
                median(calculator_mib), median(bare_mib));
    return 0;
}
