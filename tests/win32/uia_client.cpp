// A UI Automation client in a process of its own, as a screen reader is one: it starts the
// program, reads the form's element tree (the table of labels with its headers and cells, their
// names, control types and places on the screen, and the live region) and hears SUM's result as
// the live region's change. Built where the headers declare UI Automation's client (MinGW-w64
// 12); skipped (77) where the system has no client.
//   uia_client.exe PROGRAM

#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <uiautomation.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "driver.h"

namespace {

// Raised by check() alone and read once at the end of wmain, where any count above zero becomes
// exit code 1.
int failures = 0;

// Returns whatever the outcome, so one run reports every failed expectation; a caller that needs
// the checked value must test it again itself. Flushing each line keeps the report if a later call
// hangs or the process dies.
void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

// For the printed report; comparisons are made on the wide strings. It works by UTF-16 unit, so a
// surrogate pair comes out as two question marks.
std::string narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// CUIAutomation's class, as the system registers it.
const CLSID automation_class = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
template <class Interface>
void release(Interface*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// The BSTR belongs to the caller and is freed once copied; SysFreeString accepts null. A failed
// call and a missing name both come back as an empty string.
std::wstring name_of(IUIAutomationElement* element) {
    BSTR name = nullptr;
    std::wstring text;
    if (SUCCEEDED(element->get_CurrentName(&name)) && name != nullptr) text = name;
    SysFreeString(name);
    return text;
}

// Stays 0 when the call fails, which equals none of the control types compared against here.
CONTROLTYPEID type_of(IUIAutomationElement* element) {
    CONTROLTYPEID type = 0;
    element->get_CurrentControlType(&type);
    return type;
}

// In screen coordinates, and all zeros if the call fails.
RECT rect_of(IUIAutomationElement* element) {
    RECT rect{};
    element->get_CurrentBoundingRectangle(&rect);
    return rect;
}

// Each element returned carries a reference that the caller gives back through release_all. The
// order is the walker's, first child to last, and read_tree finds cells by their position in it.
std::vector<IUIAutomationElement*> children_of(IUIAutomationTreeWalker* walker,
                                               IUIAutomationElement* parent) {
    std::vector<IUIAutomationElement*> children;
    IUIAutomationElement* child = nullptr;
    walker->GetFirstChildElement(parent, &child);
    // The bound ends the walk even if a provider's sibling chain never does.
    while (child != nullptr && children.size() < 1000) {
        children.push_back(child);
        IUIAutomationElement* next = nullptr;
        walker->GetNextSiblingElement(child, &next);
        child = next;
    }
    return children;
}

void release_all(std::vector<IUIAutomationElement*>& elements) {
    for (IUIAutomationElement*& element : elements) release(element);
    elements.clear();
}

// Hears the live region's changes, with the sender's name.
class LiveRegionListener : public IUIAutomationEventHandler {
public:
    // A manual-reset event, unset at first: once a change is heard it stays set, so a wait that
    // begins after the change still returns at once.
    LiveRegionListener() : heard_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~LiveRegionListener() { CloseHandle(heard_); }
    LiveRegionListener(const LiveRegionListener&) = delete;
    LiveRegionListener& operator=(const LiveRegionListener&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IUIAutomationEventHandler)) {
            *out = static_cast<IUIAutomationEventHandler*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack, beyond every reference the system takes.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    // Called by UI Automation on a thread of its own choosing while the main thread waits, hence
    // the lock around the names.
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                    EVENTID id) override {
        if (id != UIA_LiveRegionChangedEventId) return S_OK;
        // Asked before the lock is taken, since reading a name may call into the other process.
        const std::wstring name = sender != nullptr ? name_of(sender) : L"";
        std::lock_guard lock(mutex_);
        names_.push_back(name);
        // Set after the name is stored, so whoever wakes from wait() finds at least one name.
        SetEvent(heard_);
        return S_OK;
    }

    // Zero is WAIT_OBJECT_0; a timeout gives false.
    bool wait(DWORD milliseconds) const { return WaitForSingleObject(heard_, milliseconds) == 0; }
    // A copy made under the lock, so the caller can examine it while further events arrive.
    std::vector<std::wstring> names() {
        std::lock_guard lock(mutex_);
        return names_;
    }

private:
    // Starts at one for the stack variable itself; the count is reported to COM but destroys
    // nothing at zero.
    std::atomic<ULONG> references_{1};
    HANDLE heard_;
    std::mutex mutex_;
    std::vector<std::wstring> names_;
};

// Carries the wanted process into the EnumWindows callback and the window back out, through its
// LPARAM.
struct Found {
    DWORD process;
    HWND window;
};

// Null while no such window exists yet, which is why wmain calls it repeatedly. Matching the
// process id keeps out the form of another running copy of the program.
HWND form_of(DWORD process) {
    Found found{process, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* wanted = reinterpret_cast<Found*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (owner != wanted->process || std::wstring(name) != L"KorvaneForm" ||
                !IsWindowVisible(hwnd))
                return TRUE;
            wanted->window = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// Holds up to 255 characters; a longer caption is cut there.
std::wstring window_text(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// Must run before hear_sum: it expects an empty live region and the totals shown before any SUM.
void read_tree(IUIAutomation* automation, HWND form) {
    IUIAutomationElement* window = nullptr;
    IUIAutomationTreeWalker* walker = nullptr;
    check(SUCCEEDED(automation->ElementFromHandle(form, &window)) && window != nullptr,
          "the form's element");
    // Every element, as a screen reader walks them; Wine 10 answers only a walker of its own
    // making, with a condition that holds for all.
    IUIAutomationCondition* all = nullptr;
    automation->CreateTrueCondition(&all);
    if (all != nullptr) automation->CreateTreeWalker(all, &walker);
    release(all);
    check(walker != nullptr, "a tree walker");
    if (window == nullptr || walker == nullptr) {
        release(window);
        return;
    }
    check(name_of(window) == window_text(form), "the form's element is named by its caption");

    std::vector<IUIAutomationElement*> children = children_of(walker, window);
    // The size stands for "not found"; the loop replaces it with the first table's index and
    // leaves it alone after that.
    std::size_t table_index = children.size();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (type_of(children[i]) == UIA_TableControlTypeId && table_index == children.size())
            table_index = i;
    }
    check(table_index < children.size(), "a table among the form's children");
    if (table_index < children.size()) {
        IUIAutomationElement* table = children[table_index];
        // The live region is known by its position, the sibling right after the table, so the
        // bound is tested before that sibling is touched.
        check(table_index + 1 < children.size() &&
                  type_of(children[table_index + 1]) == UIA_TextControlTypeId &&
                  name_of(children[table_index + 1]).empty(),
              "the live region, a text, after it, silent before SUM");
        std::vector<IUIAutomationElement*> cells = children_of(walker, table);
        const std::vector<std::wstring> columns{L"STR", L"DEX", L"CON",  L"WIS",
                                                L"INT", L"CHA", L"Total"};
        const std::vector<std::wstring> races{L"Barbarian", L"Dwarf",  L"Elf",   L"Gnome",
                                              L"Half elf",  L"Hobbit", L"Human", L"Troll"};
        check(cells.size() == columns.size() + races.size() * (columns.size() + 1),
              "the table's children: 7 column headers, 8 rows of a header and 7 cells (" +
                  std::to_string(cells.size()) + ")");
        // The indexes below are fixed for 7 + 8 * 8 = 71 elements, so a table of any other size is
        // reported above and not read further.
        if (cells.size() == 71) {
            bool headers = true;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                headers = headers && name_of(cells[c]) == columns[c] &&
                          type_of(cells[c]) == UIA_HeaderItemControlTypeId;
            }
            check(headers, "column headers STR to CHA and Total, in order, header items");
            bool rows = true;
            bool places = true;
            int compared = 0;
            for (std::size_t r = 0; r < races.size(); ++r) {
                // Row r begins after the 7 column headers and r rows of 8. For Elf, r = 2, the
                // header is at 7 + 16 = 23 and its cells at 24 to 30; Troll's total is at 7 + 56 +
                // 1 + 6 = 70, the last.
                IUIAutomationElement* header = cells[7 + r * 8];
                rows = rows && name_of(header) == races[r] &&
                       type_of(header) == UIA_HeaderItemControlTypeId;
                for (std::size_t c = 0; c < 7; ++c) {
                    IUIAutomationElement* cell = cells[7 + r * 8 + 1 + c];
                    const RECT rect = rect_of(cell);
                    // The form draws its labels: the cell stands at its label's designed place
                    // (the window at 96 dpi, unscrolled) and shows its number, the cost of a
                    // point or the row's total before any SUM.
                    const bool total = c == 6;
                    // In the form's client coordinates: 30 wide for a cost, 60 wide at x = 400 for
                    // a total, both 13 high.
                    RECT designed{total ? 400 : driver::columns[c], driver::row_tops[r], 0, 0};
                    designed.right = designed.left + (total ? 60 : 30);
                    designed.bottom = designed.top + 13;
                    // A null target means the screen, where UI Automation gives its rectangles;
                    // the RECT is passed as its two corner points.
                    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&designed), 2);
                    const std::wstring shown =
                        std::to_wstring(total ? driver::sums[r] : driver::costs[r][c]);
                    const bool placed = type_of(cell) == UIA_TextControlTypeId &&
                                        EqualRect(&rect, &designed) && name_of(cell) == shown;
                    // Prints only the first mismatch: places is still true here and is updated
                    // just after.
                    if (!placed && places) {
                        std::printf(
                            "cell %zu, %zu \"%s\" at %ld,%ld-%ld,%ld; designed \"%s\" at "
                            "%ld,%ld-%ld,%ld\n",
                            r, c, narrow(name_of(cell)).c_str(), rect.left, rect.top, rect.right,
                            rect.bottom, narrow(shown).c_str(), designed.left, designed.top,
                            designed.right, designed.bottom);
                    }
                    places = places && placed;
                    // 8 rows of 7 make the 56 expected below.
                    ++compared;
                }
            }
            check(rows, "row headers Barbarian to Troll (Half elf), in order, header items");
            check(places && compared == 56,
                  "every cell a text at its label's place on the screen, showing its number");
            // The left and upper bounds come from the first row header and first column header,
            // the right and lower ones from the last total.
            RECT table_rect = rect_of(table);
            RECT first = rect_of(cells[7]);
            RECT last = rect_of(cells[70]);
            check(table_rect.left <= first.left && table_rect.top <= rect_of(cells[0]).top &&
                      table_rect.right >= last.right && table_rect.bottom >= last.bottom,
                  "the table's rectangle over its headers and cells");
        }
        release_all(cells);
    }
    // Also gives back the table, which was borrowed from this list.
    release_all(children);
    release(walker);
    release(window);
}

// The listener is registered before the click, so the change can't slip past, and it lives on this
// stack, so the handlers have to be removed before the function returns.
void hear_sum(IUIAutomation* automation, HWND form) {
    IUIAutomationElement* window = nullptr;
    automation->ElementFromHandle(form, &window);
    if (window == nullptr) return;
    LiveRegionListener listener;
    // The subtree scope is needed because the live region is a child of the form's element, not
    // the form itself.
    const HRESULT added = automation->AddAutomationEventHandler(
        UIA_LiveRegionChangedEventId, window, TreeScope_Subtree, nullptr, &listener);
    check(SUCCEEDED(added), "a live region listener on the form");
    // Every entry a number, then SUM.
    HWND sum = nullptr;
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        // Sent, not posted: each text is in its edit before the loop moves on, so all are filled
        // by the time SUM is clicked.
        if (std::wstring(name) == L"Edit")
            SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"3"));
        if (std::wstring(name) == L"Button") sum = child;
    }
    check(sum != nullptr && window_text(sum) == L"SUM", "the SUM button");
    // Posted, so this thread goes straight to its timed wait instead of blocking until the program
    // has handled the click.
    PostMessageW(sum, BM_CLICK, 0, 0);
    check(listener.wait(10000), "SUM's result heard as the live region's change");
    const std::vector<std::wstring> names = listener.names();
    // The run's first result says how the keyboard reaches the table.
    const std::wstring way_in = L". F6 moves into the table and back";
    // The length is compared before the subtraction, which would wrap around for a name shorter
    // than the ending.
    check(names.size() == 1 && names[0].rfind(L"Cheapest ", 0) == 0 &&
              names[0].size() > way_in.size() &&
              names[0].compare(names[0].size() - way_in.size(), way_in.size(), way_in) == 0,
          "once, by the cheapest race, with the way into the table: \"" +
              (names.empty() ? std::string() : narrow(names[0])) + "\"");
    automation->RemoveAllEventHandlers();
    release(window);
}

}  // namespace

// Exit codes: 0 when every check held, 1 for a failed check or start-up, 2 for wrong usage, 77 for
// a skip.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_client PROGRAM\n");
        return 2;
    }
    // In the multithreaded apartment, events are delivered on other threads without a message loop
    // here, so the main thread may block in listener.wait().
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    IUIAutomation* automation = nullptr;
    if (FAILED(CoCreateInstance(automation_class, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IUIAutomation), reinterpret_cast<void**>(&automation)))) {
        std::printf("SKIP: the system has no UI Automation client\n");
        return 77;
    }
    // Quoted so that a path with spaces stays one argument; kept in a string of its own because
    // CreateProcessW needs a writable command line.
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        check(false, "the program starts");
        return 1;
    }
    WaitForInputIdle(process.hProcess, 10000);
    HWND form = nullptr;
    // Up to 200 tries 50 ms apart, about ten seconds, since an idle process need not have shown
    // its form yet.
    for (int i = 0; i < 200 && form == nullptr; ++i) {
        form = form_of(process.dwProcessId);
        if (form == nullptr) Sleep(50);
    }
    check(form != nullptr, "the form's window");
    if (form != nullptr) {
        read_tree(automation, form);
        hear_sum(automation, form);
        PostMessageW(form, WM_CLOSE, 0, 0);
    }
    check(WaitForSingleObject(process.hProcess, 10000) == 0, "the program ends when closed");
    // Ends the program if it is still running after the wait, so a failed close leaves no process
    // behind.
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Released before CoUninitialize, after which COM objects may no longer be used.
    automation->Release();
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}
