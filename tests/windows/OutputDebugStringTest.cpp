// The Windows default sink is the real OutputDebugStringW. The library's own import of it is
// redirected for the test, so what the library hands to Windows arrives here, code unit by code
// unit (catching the debug event instead would see Wine's ANSI conversion of the text).
#include "helpers/MessageCapture.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Global because the recorder is called as a plain function and gets no context pointer. SetUp
// empties it, so no test sees the messages of an earlier one.
std::vector<std::u16string> g_received;

// Signature and calling convention must match OutputDebugStringW, because the library calls this
// through the import slot without knowing of the exchange. The text is copied up to its
// terminating zero, so the pointer need only be valid during the call.
void WINAPI RecordDebugString(LPCWSTR text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t holds UTF-16 on Windows");
    g_received.emplace_back(reinterpret_cast<const char16_t*>(text));
}

// The import address table slot through which `module` calls `function` of `dll`.
void** FindImportSlot(HMODULE module, const char* dll, const char* function) {
    // The addresses in the image headers are offsets from the module's load address, so each one
    // is added to base before use.
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    // The descriptor array has no count; an entry with a zero Name ends it.
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        // Without OriginalFirstThunk there are no names to search, because the loader has
        // overwritten the FirstThunk array with function addresses. The search goes on to later
        // descriptors and does not stop here.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0 ||
            entry->OriginalFirstThunk == 0) {
            continue;
        }
        // Two parallel arrays: entry i of names tells which function slot i calls, so both
        // pointers must advance together, also past skipped entries.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name, and its value must not be followed as an offset to
            // one.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* named =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

// Points one import slot elsewhere for its lifetime.
class ImportRedirect {
public:
    // The import table may lie in read-only memory, so the page is made writable for the exchange
    // and then gets its old protection back. If that fails, the slot stays untouched and Ok()
    // returns false.
    ImportRedirect(void** slot, void* target) : slot_(slot) {
        DWORD protection = 0;
        ok_ = VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection) != 0;
        if (ok_) {
            original_ = *slot_;
            *slot_ = target;
            // VirtualProtect fails without a place for the previous protection, so the same
            // variable serves as input and output.
            VirtualProtect(slot_, sizeof *slot_, protection, &protection);
        }
    }
    ~ImportRedirect() {
        DWORD protection = 0;
        // Without the ok_ test a failed redirect would write the null original_ into the slot.
        if (ok_ && VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection) != 0) {
            *slot_ = original_;
            VirtualProtect(slot_, sizeof *slot_, protection, &protection);
        }
    }
    // A copy would restore the slot a second time, possibly over a later redirect.
    ImportRedirect(const ImportRedirect&) = delete;
    ImportRedirect& operator=(const ImportRedirect&) = delete;

    bool Ok() const { return ok_; }

private:
    void** slot_;
    void* original_ = nullptr;
    bool ok_ = false;
};

// Finds the module by the address of one of its functions, so no file name is needed. The
// reference count is left alone, so the caller has nothing to free; on failure the result is null.
HMODULE LibraryModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&SetDebugOutputSink), &module);
    return module;
}

// The function is 1.0 everywhere and never changes sign, so bisection finds no interval with a
// root and reports that.
struct NoBracket : CalcEquationErFenFa {
    NoBracket() : CalcEquationErFenFa(0.0, 1.0, 1, 10, 1e-9) {}
    double CalcFunValue(double) override { return 1.0; }
};

struct FlatChord : CalcEquationXuanQueFa {
    FlatChord() : CalcEquationXuanQueFa(1.5, 1.5, 10, 1e-9) {}
    double CalcFunValue(double x) override { return x * x - 2.0; }
};

void Fail(CalcEquation& solver) {
    double x = 0.0;
    EXPECT_EQ(solver.ClacValue(x), 0);
}

class WindowsDebugOutput : public testing::Test {
protected:
    void SetUp() override {
        const HMODULE library = LibraryModule();
        ASSERT_NE(library, nullptr);
        // If the library were linked into the test program, the address would lead to the
        // program's own module and its imports would be patched instead.
        ASSERT_NE(library, GetModuleHandleW(nullptr)) << "the library is not a DLL of its own";
        void** slot = FindImportSlot(library, "kernel32.dll", "OutputDebugStringW");
        ASSERT_NE(slot, nullptr) << "the library does not import OutputDebugStringW";
        redirect_ =
            std::make_unique<ImportRedirect>(slot, reinterpret_cast<void*>(&RecordDebugString));
        ASSERT_TRUE(redirect_->Ok());
        g_received.clear();
    }
    void TearDown() override { redirect_.reset(); }

    std::unique_ptr<ImportRedirect> redirect_;
};

TEST_F(WindowsDebugOutput, DefaultSinkHandsEachMessageWholeToWindows) {
    // A null sink selects the default one, which is under test; the previous sink is put back
    // before the results are compared.
    const DebugOutputSink saved = SetDebugOutputSink(nullptr);
    NoBracket bisection;
    FlatChord secant;
    Fail(bisection);
    Fail(secant);
    SetDebugOutputSink(saved);
    // One entry per failure, in call order: a message split into pieces or given an added line end
    // would not match.
    EXPECT_EQ(g_received,
              (std::vector<std::u16string>{u"方程没有找到有根区间", u"除数为零,失败退出!"}));
}

TEST_F(WindowsDebugOutput, InstalledSinkTakesItsPlace) {
    MessageCapture capture;
    NoBracket bisection;
    Fail(bisection);
    EXPECT_TRUE(g_received.empty());
    EXPECT_EQ(capture.Messages(), std::vector<std::wstring>{L"方程没有找到有根区间"});
}

} // namespace
