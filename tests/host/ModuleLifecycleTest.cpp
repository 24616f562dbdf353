// QuenmarEquations.arx loaded, driven and unloaded as the host does it, against the recording
// stand-ins: what it calls, in which order, with which arguments.
#include "HostFixture.h"
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Loads the module at QUENMAR_MODULE_PATH, sends it messages by number as the host would and
// compares the recorded calls as exact sequences, so an extra call fails as surely as an absent
// one. The usual path is Load(), then Initialise(), which sends init and empties the log, then the
// message under test. Addresses differ between loads, so the expected texts are built from the
// module's instance and from Reactor(). Reactor() reads the log and must therefore run before the
// log is cleared.
class ModuleLifecycle : public HostFixture {
protected:
    static LoadedModule Load() { return LoadedModule(QUENMAR_MODULE_PATH); }

    /// The argument of the module's addReactor call during its load: its data manager.
    static std::string Reactor() {
        const Strings arguments = ArgumentsOf("AcApDocManager::addReactor");
        // The fallback text makes a comparison fail readably. In the detach test's case without a
        // document manager it is returned too, but goes into no expectation.
        return arguments.empty() ? std::string("no reactor was added") : arguments[0];
    }

    // Sends init with a packet of the test's, then forgets the calls that init made.
    void Initialise(const LoadedModule& module) {
        // Code 1 is the init message; clearing afterwards lets a test expect an empty log for a
        // message that calls nothing.
        ASSERT_EQ(module.EntryPoint(1, &appId_), 0);
        ClearLog();
    }

    int appId_ = 0;
};

TEST_F(ModuleLifecycle, LoadRunsTheRawHookThenStaticInitialisationThenTheLibraryEntry) {
    // Twice: an unloaded module leaves nothing behind, and the second load starts afresh.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        // The second pass would otherwise begin with the calls left by the first module's unload
        // at the end of the loop body.
        ClearLog();
        LoadedModule module = Load();
        const std::string base = Pointer(module.Instance());
        ASSERT_NE(module.Instance(), nullptr);
        // The data manager is a static object, so its two calls fall between the raw hook and
        // AfxInitExtensionModule. The library object is made after the extension has started, and
        // InitAcUiDLL comes last.
        EXPECT_EQ(Calls(), (Strings{
                               "AfxExtensionRawEntry(" + base + ", DLL_PROCESS_ATTACH)",
                               "acDocManagerPtr()",
                               "AcApDocManager::addReactor(" + Reactor() + ")",
                               "AfxInitExtensionModule(" + base + ")",
                               "AfxGetModuleState()",
                               "CDynLinkLibrary::CDynLinkLibrary(" + base + ", " + base + ", 0)",
                               "InitAcUiDLL()",
                           }));
        // A count of 1 on the second pass as well shows that the first unload took its reactor
        // away.
        EXPECT_EQ(HostControl::ReactorCount(), 1u);
        EXPECT_EQ(MfcControl::LibraryCount(module.Instance()), 1u);
    }
}

TEST_F(ModuleLifecycle, TheFirstApiVersionAnswerIsRelease18) {
    // The answer must not depend on the host's argument, so a matching value, zero and a negative
    // one are tried.
    for (const std::int32_t host : {0x120000, 0, -1}) {
        SCOPED_TRACE(host);
        LoadedModule module = Load();
        ClearLog();
        // 0x120000 is 0x12, or 18, shifted left by 16 bits. The call is repeated below to show
        // that a further answer is the same.
        EXPECT_EQ(module.ApiVersion(host), 0x120000);
        EXPECT_EQ(module.ApiVersion(host), 0x120000) << "a further answer";
        EXPECT_EQ(Calls(), Strings{});
    }
}

TEST_F(ModuleLifecycle, InitUnlocksThenRegistersAsMdiAwareWithTheHostsPacket) {
    const std::string packet = Pointer(&appId_);
    const Strings lookup = {
        "acrxSysRegistry()",
        "AcRxDictionary::at(\"DynamicLinker\")",
    };
    // Extends the lookup by the linker's class descriptor, which is asked for when the registry
    // returned an object to check.
    const Strings checked = {
        "acrxSysRegistry()",
        "AcRxDictionary::at(\"DynamicLinker\")",
        "AcRxDynamicLinker::desc()",
    };
    struct Case {
        const char* name;
        LinkerAnswer linker;
        Strings calls;
    };
    // The calls stop at the step that fails: with no object there is no class check, and with an
    // object of the wrong class there is neither unlock nor registration.
    const Case cases[] = {
        {"the registry holds the linker",
         LinkerAnswer::kRegistered,
         {checked[0], checked[1], checked[2],
          "AcRxObject::isKindOf(\"AcRxDynamicLinker\", \"AcRxDynamicLinker\")",
          "AcRxDynamicLinker::unlockApplication(" + packet + ")",
          "AcRxDynamicLinker::registerAppMDIAware(" + packet + ")"}},
        {"no linker: nothing to ask", LinkerAnswer::kMissing, lookup},
        {"an object of another class is not the linker",
         LinkerAnswer::kWrongClass,
         {checked[0], checked[1], checked[2],
          "AcRxObject::isKindOf(\"AcRxDictionary\", \"AcRxDynamicLinker\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh answers for each case, so that nothing but the linker differs from the defaults.
        HostAnswers answers;
        answers.dynamicLinker = c.linker;
        HostControl::SetAnswers(answers);
        LoadedModule module = Load();
        // Even when there is no usable linker, init answers 0.
        ClearLog();
        // Neither classes nor commands: no hierarchy rebuild, no command stack.
        EXPECT_EQ(module.EntryPoint(1, &appId_), 0);
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(ModuleLifecycle, MessagesWithoutWorkCallNothingAndAnswerZero) {
    LoadedModule module = Load();
    // Init comes first, as in the host, and its calls are cleared so that they do not count
    // against the messages below.
    Initialise(module);
    struct Case {
        const char* name;
        std::int32_t code;
    };
    // Covers the codes whose handlers have no work in this module, both sides of the upper limit,
    // and negative and extreme values.
    const Case cases[] = {
        {"null message", 0},
        {"a drawing has been loaded: no AutoLISP function to define", 3},
        {"a drawing is unloaded: none to undefine", 4},
        {"6", 6},
        {"7", 7},
        {"8", 8},
        {"9", 9},
        {"10", 10},
        {"11", 11},
        {"12", 12},
        {"13", 13},
        {"14", 14},
        {"15, the last code with a handler", 15},
        {"16, the first without", 16},
        {"17", 17},
        {"a code just above a byte", 256},
        {"the largest code", INT_MAX},
        {"-1: negative codes have no handler", -1},
        {"-16, which is 16 below zero", -16},
        {"the smallest code", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each code, so that a stray call is reported under the code that caused it.
        ClearLog();
        EXPECT_EQ(module.EntryPoint(c.code, &appId_), 0);
        EXPECT_EQ(Calls(), Strings{});
    }
}

TEST_F(ModuleLifecycle, AnInvocationAsksForTheFunctionCodeOnceAndCallsNothing) {
    LoadedModule module = Load();
    Initialise(module);
    // The module has no AutoLISP functions, so even code 0 is already past the end of its table.
    for (const int code : {0, 1, -1}) {
        SCOPED_TRACE(code);
        HostAnswers answers = HostControl::Answers();
        answers.functionCode = code;
        HostControl::SetAnswers(answers);
        ClearLog();
        EXPECT_EQ(module.EntryPoint(5, &appId_), 0);
        // The whole log: the code is asked for once and no function follows.
        EXPECT_EQ(Calls(), Strings{"acedGetFunCode()"});
    }
}

TEST_F(ModuleLifecycle, UnloadRemovesNothingAndAnswersZero) {
    LoadedModule module = Load();
    Initialise(module);
    EXPECT_EQ(module.EntryPoint(2, &appId_), 0);
    // With no classes and no commands to remove, the unload does not even look up the command
    // stack.
    EXPECT_EQ(Calls(), Strings{});
}

TEST_F(ModuleLifecycle, TheDataManagerOutlivesTheDocumentsItWasToldAbout) {
    LoadedModule module = Load();
    Initialise(module);
    // Opened after init has been cleared from the log, so any call caused by opening or closing a
    // document would show up below.
    AcApDocument* first = HostControl::OpenDocument();
    AcApDocument* second = HostControl::OpenDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    HostControl::CloseDocument(first);
    HostControl::CloseDocument(second);
    EXPECT_EQ(Calls(), Strings{}) << "the notifications call nothing in the host";
    // The reactor goes when the module is detached, not when the last document closes.
    EXPECT_EQ(HostControl::ReactorCount(), 1u);
}

TEST_F(ModuleLifecycle, DetachEndsTheLibraryThenTheDataManagerThenTheRawHook) {
    // Whether the host has a document manager is set separately for load and unload, because the
    // data manager asks once at each end.
    struct Case {
        const char* name;
        bool managerAtLoad;
        bool managerAtUnload;
    };
    const Case cases[] = {
        {"the host keeps its document manager", true, true},
        {"the host has given up its document manager", true, false},
        {"the host never had one", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets the host once per test, and this loop needs the same clean start for
        // each case.
        HostControl::Reset();
        ClearLog();
        HostAnswers answers;
        answers.documentManager = c.managerAtLoad;
        // Must precede Load(): the data manager asks for the document manager while the module is
        // being loaded.
        HostControl::SetAnswers(answers);
        LoadedModule module = Load();
        const HINSTANCE instance = module.Instance();
        const std::string base = Pointer(instance);
        // Taken now because the log is cleared before the detach; the removal must name the same
        // reactor that was added.
        const std::string reactor = Reactor();
        EXPECT_EQ(module.EntryPoint(2, &appId_), 0);
        answers.documentManager = c.managerAtUnload;
        HostControl::SetAnswers(answers);
        // Drops the calls of the load and of the unload message, leaving the detach to be judged
        // alone.
        ClearLog();

        module.Unload();
        // The document manager is asked for in all three cases; the answer decides whether
        // removeReactor follows.
        Strings expected = {
            "AfxTermExtensionModule(" + base + ")",
            "CDynLinkLibrary::~CDynLinkLibrary(" + base + ")",
            "acDocManagerPtr()",
        };
        if (c.managerAtUnload) {
            expected.push_back("AcApDocManager::removeReactor(" + reactor + ")");
        }
        // The raw hook comes last, after static objects such as the data manager are destroyed,
        // mirroring its first place at load.
        expected.push_back("AfxExtensionRawEntry(" + base + ", DLL_PROCESS_DETACH)");
        EXPECT_EQ(Calls(), expected);
        // Also holds in the second case, where the detach makes no removeReactor call.
        EXPECT_EQ(HostControl::ReactorCount(), 0u);
        EXPECT_EQ(MfcControl::LibraryCount(instance), 0u);
    }
}

TEST_F(ModuleLifecycle, AFailedExtensionStartStillStartsTheUserInterfaceAndSkipsItsEnd) {
    // Set before Load(), because the extension is started during the load.
    MfcControl::SetExtensionInitFails(true);
    LoadedModule module = Load();
    const HINSTANCE instance = module.Instance();
    const std::string base = Pointer(instance);
    const std::string reactor = Reactor();
    // Compared with a normal load, AfxGetModuleState and the CDynLinkLibrary constructor drop out,
    // while InitAcUiDLL is still called.
    EXPECT_EQ(Calls(), (Strings{
                           "AfxExtensionRawEntry(" + base + ", DLL_PROCESS_ATTACH)",
                           "acDocManagerPtr()",
                           "AcApDocManager::addReactor(" + reactor + ")",
                           "AfxInitExtensionModule(" + base + ")",
                           "InitAcUiDLL()",
                       }));
    EXPECT_EQ(MfcControl::LibraryCount(instance), 0u);
    // The module still answers as usual.
    EXPECT_EQ(module.EntryPoint(1, &appId_), 0);
    // The init message above has made calls of its own, which must not mix with those of the
    // detach.
    ClearLog();

    module.Unload();
    // Neither AfxTermExtensionModule nor a CDynLinkLibrary destructor appears, since the extension
    // did not start; the data manager and the raw hook end as usual.
    EXPECT_EQ(Calls(), (Strings{
                           "acDocManagerPtr()",
                           "AcApDocManager::removeReactor(" + reactor + ")",
                           "AfxExtensionRawEntry(" + base + ", DLL_PROCESS_DETACH)",
                       }));
}

} // namespace
