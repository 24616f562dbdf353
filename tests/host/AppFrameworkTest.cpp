// The application framework with tables that hold entries: this test program is the module
// whose sections the walks go through, and its application object is the one driven.
#include "HostFixture.h"
#include "host_standins/app_framework/AcApDataManager.h"
#include "host_standins/app_framework/AcRxArxApp.h"
#include "host_standins/app_framework/ModuleStrings.h"
#include "host_standins/app_framework/RegistrationTables.h"
#include "host_standins/host_services/AcApDocManagerReactor.h"
#include "host_standins/host_services/AcRxClass.h"
#include "host_standins/host_services/RxServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using quenmar::platform::CallLog;
using Strings = std::vector<std::string>;

void Record(const char* what) {
    CallLog::Instance().Record(what);
}

// --- The command table: a local name given, one loaded and cut to the buffer, one missing.
void Greet() {}
// The sixth argument is the flags value that reaches addCommand, the fifth the string id for a
// local name. GREET brings its own local name and arrives with flags 1.
QUENMAR_ARX_COMMAND(greet, L"QUENMAR_TEST", L"GREET", L"问候", 0, 1, &Greet);
// Without a local name, id 7 is looked up. SetUp stores a string of 200 characters there, of which
// 131 reach the host.
QUENMAR_ARX_COMMAND(longName, L"QUENMAR_TEST", L"LONGNAME", nullptr, 7, 2, &Greet);
// SetUp stores no string under id 8, so the command is still added, with an empty local name.
QUENMAR_ARX_COMMAND(noName, L"QUENMAR_TEST", L"NONAME", nullptr, 8, 4, &Greet);

// --- The AutoLISP table: one named and registered, one named by the string table.
int First() {
    // Appears in the log as "First()", by which the invocation test tells which function ran.
    Record("First");
    return 0;
}
int Second() {
    Record("Second");
    return 0;
}
// The final true asks for acedRegFunc after the definition.
QUENMAR_ADS_SYMBOL(first, L"c:first", 0, &First, true);
// The name comes from string id 9, which SetUp sets to "c:second"; the final false means defined
// but not registered.
QUENMAR_ADS_SYMBOL(second, nullptr, 9, &Second, false);

// --- The class table: TestDerived derives from TestBase, and TestLeaf from TestStem. The
// linker keeps or reverses the order of definition, so one pair lies parent first whichever it
// does. Each initialisation makes its parent first.
AcRxClass* g_base = nullptr;
// Null until DerivedInit runs. The table holds the address of DerivedDesc, not this value, so a
// reader gets whatever the pointer is at the time of the call.
AcRxClass* g_derived = nullptr;
AcRxClass* g_stem = nullptr;
AcRxClass* g_leaf = nullptr;
AcRxClass* BaseDesc() {
    return g_base;
}
AcRxClass* DerivedDesc() {
    return g_derived;
}
AcRxClass* StemDesc() {
    return g_stem;
}
AcRxClass* LeafDesc() {
    return g_leaf;
}
void BaseInit() {
    // The base entry's initialisation and DerivedInit both come here, in either order. Without the
    // null check TestBase would be made twice in one init, and the test expects a single
    // newAcRxClass for it.
    if (g_base == nullptr) {
        g_base = newAcRxClass(L"TestBase", L"AcRxObject");
    }
}
void DerivedInit() {
    // When the walk meets this entry before the base entry, the parent must still exist before its
    // name is passed on the next line.
    BaseInit();
    g_derived = newAcRxClass(L"TestDerived", L"TestBase");
}
void StemInit() {
    // The same guard as in BaseInit, since LeafInit and the stem entry both call this.
    if (g_stem == nullptr) {
        g_stem = newAcRxClass(L"TestStem", L"AcRxObject");
    }
}
void LeafInit() {
    StemInit();
    g_leaf = newAcRxClass(L"TestLeaf", L"TestStem");
}
QUENMAR_DBX_CLASS(base, &BaseDesc, &BaseInit);
QUENMAR_DBX_CLASS(derived, &DerivedDesc, &DerivedInit);
// This pair is defined child first, the one above parent first. Walked in definition order, leaf
// comes before its parent; walked in reverse, derived does. A child is thus met before its parent
// either way.
QUENMAR_DBX_CLASS(leaf, &LeafDesc, &LeafInit);
QUENMAR_DBX_CLASS(stem, &StemDesc, &StemInit);

// Longer than the 131 characters that the framework passes on, so that the cut can be seen.
const std::wstring kLongName(200, L'长');

// Records which handler ran, with which packet, then does what the framework does.
class RecordingApp : public AcRxArxApp {
public:
    // One handler call: the number that the override stands for, and the packet it was given.
    struct Handled {
        int code;
        void* packet;
    };
    std::vector<Handled> handled;

    // The framework's own handler runs while the arguments of Note are evaluated, so its work is
    // finished before the call is recorded, and its result goes back to EntryPoint unchanged.
    AcRxAppResult OnInitApp(void* p) override { return Note(1, p, AcRxArxApp::OnInitApp(p)); }
    AcRxAppResult OnUnloadApp(void* p) override { return Note(2, p, AcRxArxApp::OnUnloadApp(p)); }
    AcRxAppResult OnLoadDrawing(void* p) override {
        return Note(3, p, AcRxArxApp::OnLoadDrawing(p));
    }
    AcRxAppResult OnUnloadDrawing(void* p) override {
        return Note(4, p, AcRxArxApp::OnUnloadDrawing(p));
    }
    AcRxAppResult OnInvokeFunction(void* p) override {
        return Note(5, p, AcRxArxApp::OnInvokeFunction(p));
    }
    AcRxAppResult OnMessage6(void* p) override { return Note(6, p, AcRxArxApp::OnMessage6(p)); }
    AcRxAppResult OnMessage7(void* p) override { return Note(7, p, AcRxArxApp::OnMessage7(p)); }
    AcRxAppResult OnMessage8(void* p) override { return Note(8, p, AcRxArxApp::OnMessage8(p)); }
    AcRxAppResult OnMessage9(void* p) override { return Note(9, p, AcRxArxApp::OnMessage9(p)); }
    AcRxAppResult OnMessage10(void* p) override { return Note(10, p, AcRxArxApp::OnMessage10(p)); }
    AcRxAppResult OnMessage11(void* p) override { return Note(11, p, AcRxArxApp::OnMessage11(p)); }
    AcRxAppResult OnMessage12(void* p) override { return Note(12, p, AcRxArxApp::OnMessage12(p)); }
    AcRxAppResult OnMessage13(void* p) override { return Note(13, p, AcRxArxApp::OnMessage13(p)); }
    AcRxAppResult OnMessage14(void* p) override { return Note(14, p, AcRxArxApp::OnMessage14(p)); }
    AcRxAppResult OnMessage15(void* p) override { return Note(15, p, AcRxArxApp::OnMessage15(p)); }
    // The null message is code 0, so a loop over the codes can compare the number directly.
    AcRxAppResult OnNullMessage(void* p) override {
        return Note(0, p, AcRxArxApp::OnNullMessage(p));
    }
    // Replaces the hook without calling the framework's version; its place in the log shows that
    // it runs before the first class is made.
    void RegisterServerComponents() override { Record("RegisterServerComponents"); }

private:
    // Appends in call order and passes the result through, so recording does not alter what
    // EntryPoint answers.
    AcRxAppResult Note(int code, void* packet, AcRxAppResult result) {
        handled.push_back({code, packet});
        return result;
    }
};

class AppFramework : public HostFixture {
protected:
    void SetUp() override {
        // The base resets the host, MFC and the log first, so that the test begins with an empty
        // log.
        HostFixture::SetUp();
        quenmar::platform::framework::SetModuleStrings({{7, kLongName}, {9, L"c:second"}});
    }
    void TearDown() override {
        // The class entries' marks belong to the program; every test leaves them clear.
        app_.EntryPoint(AcRxAppMessage::kUnloadApp, &appId_);
        // Must follow the unload, which still needs the classes. A pointer left over would make
        // BaseInit or StemInit skip newAcRxClass in the next test.
        g_base = g_derived = g_stem = g_leaf = nullptr;
    }

    // The positions ascend, so front() is the earliest call of the function and back() the last;
    // the result is empty when there was none.
    static std::vector<std::size_t> PositionsOf(const std::string& function) {
        std::vector<std::size_t> positions;
        const auto& calls = CallLog::Instance().Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].function == function) {
                positions.push_back(i);
            }
        }
        return positions;
    }

    // Where the log holds \p text; past the end when it does not.
    static std::size_t PositionOf(const std::string& text) {
        // Compares the whole rendered call, arguments included. A text not found gives the length
        // of the log, so an EXPECT_LT with it on the left fails, as no position is larger.
        const Strings calls = Calls();
        return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), text) -
                                        calls.begin());
    }

    static Strings CallsOf(const std::string& function) {
        Strings calls;
        for (const auto& call : CallLog::Instance().Calls()) {
            if (call.function == function) {
                calls.push_back(call.ToString());
            }
        }
        // Sorted because the order of the table entries depends on the linker. Tests check the
        // contents here and the order separately, through positions.
        std::sort(calls.begin(), calls.end());
        return calls;
    }

    // The position under which each AutoLISP function was defined, by name.
    static std::map<std::string, std::string> DefinedPositions() {
        std::map<std::string, std::string> positions;
        for (const auto& call : CallLog::Instance().Calls()) {
            // The logged arguments are rendered text, so the keys keep their quotation marks: a
            // lookup needs "\"c:first\"", not "c:first".
            if (call.function == "acedDefun" && call.arguments.size() == 2) {
                positions[call.arguments[0]] = call.arguments[1];
            }
        }
        return positions;
    }

    RecordingApp app_;
    // Its address serves as the packet that the host would send; the tests compare that address
    // and do not read the value.
    int appId_ = 0;
};

TEST_F(AppFramework, EachCodeReachesItsOwnHandlerWithThePacket) {
    // The bound is the framework's own last code, so the loop grows with it; a new code also needs
    // an override in RecordingApp that records the same number.
    for (std::int32_t code = 0; code <= AcRxAppMessage::kLast; ++code) {
        SCOPED_TRACE(code);
        app_.handled.clear();
        EXPECT_EQ(app_.EntryPoint(code, &appId_), kAcRxAppOk);
        // Stops here when no handler ran, because the next lines read the first element.
        ASSERT_EQ(app_.handled.size(), 1u);
        EXPECT_EQ(app_.handled[0].code, code);
        EXPECT_EQ(app_.handled[0].packet, &appId_);
    }
    // Codes on both sides of the range, with the extremes of int: none may reach a handler, and
    // the answer is still kAcRxAppOk.
    for (const std::int32_t code : {16, 100, INT_MAX, -1, INT_MIN}) {
        SCOPED_TRACE(code);
        app_.handled.clear();
        EXPECT_EQ(app_.EntryPoint(code, &appId_), kAcRxAppOk);
        EXPECT_TRUE(app_.handled.empty());
    }
}

TEST_F(AppFramework, InitStoresTheRecordedInstanceAndHonoursTheFlags) {
    int module = 0;
    // The address of a local stands in for a module handle. It is compared and never used as a
    // module.
    AcRxDbxApp::SetModuleInstance(reinterpret_cast<HINSTANCE>(&module));
    // Recording the instance does not touch the application object; init is what copies it there.
    EXPECT_EQ(app_.GetInstance(), nullptr);
    app_.EntryPoint(AcRxAppMessage::kInitApp, &appId_);
    EXPECT_EQ(app_.GetInstance(), reinterpret_cast<HINSTANCE>(&module));
    EXPECT_TRUE(app_.IsUnlocked());
    EXPECT_TRUE(app_.IsMdiAware());
    // The recorded instance is static and would otherwise keep pointing at this test's local
    // variable in later tests.
    AcRxDbxApp::SetModuleInstance(nullptr);
}

TEST_F(AppFramework, InitRegistersTheClassesThenRebuildsTheHierarchyThenAddsTheCommands) {
    EXPECT_EQ(app_.EntryPoint(AcRxAppMessage::kInitApp, &appId_), kAcRxAppOk);

    // Four creations in all, although BaseInit and StemInit are reached twice each: from their own
    // entries and from their children's.
    EXPECT_EQ(CallsOf("newAcRxClass"), (Strings{
                                           "newAcRxClass(\"TestBase\", \"AcRxObject\")",
                                           "newAcRxClass(\"TestDerived\", \"TestBase\")",
                                           "newAcRxClass(\"TestLeaf\", \"TestStem\")",
                                           "newAcRxClass(\"TestStem\", \"AcRxObject\")",
                                       }));
    ASSERT_NE(g_base, nullptr);
    ASSERT_NE(g_derived, nullptr);
    ASSERT_NE(g_stem, nullptr);
    ASSERT_NE(g_leaf, nullptr);
    for (DbxClassEntry* entry : quenmar::platform::framework::ClassTable()) {
        EXPECT_TRUE(entry->registered);
    }
    std::string longName = "\"";
    // 131 of the 200 characters, in quotation marks as the log prints strings.
    for (int i = 0; i < 131; ++i) {
        longName += "长";
    }
    longName += "\"";
    const std::string greet = Pointer(reinterpret_cast<const void*>(&Greet));
    EXPECT_EQ(
        CallsOf("AcEdCommandStack::addCommand"),
        (Strings{
            "AcEdCommandStack::addCommand(\"QUENMAR_TEST\", \"GREET\", \"问候\", 1, " + greet + ")",
            "AcEdCommandStack::addCommand(\"QUENMAR_TEST\", \"LONGNAME\", " + longName + ", 2, " +
                greet + ")",
            "AcEdCommandStack::addCommand(\"QUENMAR_TEST\", \"NONAME\", \"\", 4, " + greet + ")",
        }));

    // The hook, then every class, then one rebuild, then the command stack's lookup and the
    // commands.
    const auto hook = PositionsOf("RegisterServerComponents");
    // Four positions are expected here, so front() and back() span the whole registration of
    // classes.
    const auto classes = PositionsOf("newAcRxClass");
    const auto rebuild = PositionsOf("acrxBuildClassHierarchy");
    const auto stack = PositionsOf("AcRxDictionary::at");
    const auto commands = PositionsOf("AcEdCommandStack::addCommand");
    // The positions are read with front() below, which needs at least one element.
    ASSERT_EQ(hook.size(), 1u);
    ASSERT_EQ(rebuild.size(), 1u);
    EXPECT_LT(hook.front(), classes.front());
    EXPECT_LT(classes.back(), rebuild.front());
    EXPECT_LT(rebuild.front(), commands.front());
    // The last dictionary lookup must come before the first addCommand, so the stack is not looked
    // up again between commands.
    EXPECT_LT(stack.back(), commands.front());
    // ArgumentsOf reads the first isKindOf call alone, which is the check of the dynamic linker.
    // The command stack's check comes later and is found by its text below.
    EXPECT_EQ(ArgumentsOf("AcRxObject::isKindOf"),
              (Strings{"\"AcRxDynamicLinker\"", "\"AcRxDynamicLinker\""}));
    // The command stack is accepted by the class registered as "AcEdCommandStack".
    EXPECT_LT(PositionOf("AcRxDictionary::at(\"AcEdCommandStack\")"),
              PositionOf("AcRxObject::isKindOf(\"AcEdCommandStack\", \"AcEdCommandStack\")"));
    EXPECT_LT(PositionOf("AcRxObject::isKindOf(\"AcEdCommandStack\", \"AcEdCommandStack\")"),
              commands.front());
}

TEST_F(AppFramework, UnloadDeletesDerivedClassesBeforeTheirParentsThenRemovesTheCommands) {
    app_.EntryPoint(AcRxAppMessage::kInitApp, &appId_);
    // Drops the calls made by init, so that the log holds those of the unload alone.
    ClearLog();
    EXPECT_EQ(app_.EntryPoint(AcRxAppMessage::kUnloadApp, &appId_), kAcRxAppOk);

    EXPECT_EQ(CallsOf("deleteAcRxClass"), (Strings{
                                              "deleteAcRxClass(\"TestBase\")",
                                              "deleteAcRxClass(\"TestDerived\")",
                                              "deleteAcRxClass(\"TestLeaf\")",
                                              "deleteAcRxClass(\"TestStem\")",
                                          }));
    // One of the two pairs lies parent first in the table, so these two checks together fail for
    // an unload that simply deletes in table order.
    EXPECT_LT(PositionOf("deleteAcRxClass(\"TestDerived\")"),
              PositionOf("deleteAcRxClass(\"TestBase\")"));
    EXPECT_LT(PositionOf("deleteAcRxClass(\"TestLeaf\")"),
              PositionOf("deleteAcRxClass(\"TestStem\")"));
    for (DbxClassEntry* entry : quenmar::platform::framework::ClassTable()) {
        EXPECT_FALSE(entry->registered);
    }
    EXPECT_EQ(CallsOf("AcEdCommandStack::removeCommand"),
              (Strings{
                  "AcEdCommandStack::removeCommand(\"QUENMAR_TEST\", \"GREET\")",
                  "AcEdCommandStack::removeCommand(\"QUENMAR_TEST\", \"LONGNAME\")",
                  "AcEdCommandStack::removeCommand(\"QUENMAR_TEST\", \"NONAME\")",
              }));
    EXPECT_LT(PositionsOf("deleteAcRxClass").back(),
              PositionsOf("AcEdCommandStack::removeCommand").front());
    // The hierarchy is rebuilt after registration, not after deletion.
    EXPECT_TRUE(PositionsOf("acrxBuildClassHierarchy").empty());

    // A second unload finds nothing registered.
    ClearLog();
    // The first unload cleared the registered marks, so the entries are passed over.
    app_.EntryPoint(AcRxAppMessage::kUnloadApp, &appId_);
    EXPECT_TRUE(CallsOf("deleteAcRxClass").empty());
}

TEST_F(AppFramework, DrawingsGetTheFunctionsDefinedUnderTheirPositionsAndUndefinedAgain) {
    EXPECT_EQ(app_.EntryPoint(AcRxAppMessage::kLoadDrawing, &appId_), kAcRxAppOk);
    const auto positions = DefinedPositions();
    ASSERT_EQ(positions.size(), 2u);
    const std::string firstAt = positions.at("\"c:first\"");
    const std::string secondAt = positions.at("\"c:second\"");
    // Which function gets 0 and which gets 1 depends on the linker, so the pair is compared as a
    // set and the found positions are used from here on.
    EXPECT_EQ((std::set<std::string>{firstAt, secondAt}), (std::set<std::string>{"0", "1"}));
    // Only the entry that asks for it is registered, right after its definition.
    EXPECT_EQ(CallsOf("acedRegFunc"),
              Strings{"acedRegFunc(" + Pointer(reinterpret_cast<const void*>(&First)) + ", " +
                      firstAt + ")"});
    // The registration must be the very next call after the definition, with no other definition
    // between them.
    EXPECT_EQ(PositionsOf("acedRegFunc").front(),
              PositionOf("acedDefun(\"c:first\", " + firstAt + ")") + 1);
    EXPECT_EQ(CallsOf("acedDefun").size(), 2u);

    ClearLog();
    EXPECT_EQ(app_.EntryPoint(AcRxAppMessage::kUnloadDrawing, &appId_), kAcRxAppOk);
    // Each function is undefined under the position it was defined with.
    EXPECT_EQ(CallsOf("acedUndef"), (Strings{
                                        "acedUndef(\"c:first\", " + firstAt + ")",
                                        "acedUndef(\"c:second\", " + secondAt + ")",
                                    }));
    // The two acedUndef calls are the whole log.
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(AppFramework, AnInvocationCallsTheFunctionAtTheHostsCode) {
    app_.EntryPoint(AcRxAppMessage::kLoadDrawing, &appId_);
    const auto positions = DefinedPositions();
    ASSERT_EQ(positions.size(), 2u);
    struct Case {
        const char* name;
        int code;
        Strings calls;
    };
    // The valid codes are taken from the logged definitions because the table order is open. With
    // two entries, 0 and 1 are valid, so 2 is the first code past the end.
    const Case cases[] = {
        {"c:first", std::stoi(positions.at("\"c:first\"")), {"acedGetFunCode()", "First()"}},
        {"c:second", std::stoi(positions.at("\"c:second\"")), {"acedGetFunCode()", "Second()"}},
        {"one past the table", 2, {"acedGetFunCode()"}},
        {"negative", -1, {"acedGetFunCode()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the current answers, so that nothing but the function code changes.
        HostAnswers answers = HostControl::Answers();
        answers.functionCode = c.code;
        HostControl::SetAnswers(answers);
        ClearLog();
        EXPECT_EQ(app_.EntryPoint(AcRxAppMessage::kInvokeFunction, &appId_), kAcRxAppOk);
        // For a code outside the table the log ends with the question itself: neither function
        // runs.
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(AppFramework, TheDataManagerErasesOnlyTheDocumentAboutToBeDestroyed) {
    AcApDocument* first = HostControl::OpenDocument();
    AcApDocument* second = HostControl::OpenDocument();
    ClearLog();
    {
        AcApDataManager<int> manager;
        // The host is given the reactor base, whose address may differ from that of the manager,
        // so the cast must come before the address is printed.
        const std::string reactor = Pointer(static_cast<AcApDocManagerReactor*>(&manager));
        EXPECT_EQ(Calls(),
                  (Strings{"acDocManagerPtr()", "AcApDocManager::addReactor(" + reactor + ")"}));
        // The first use of docData for a document creates its record; the sizes checked below
        // count these.
        manager.docData(first) = 1;
        manager.docData(second) = 2;
        HostControl::CloseDocument(first);
        // Two records less the one for the closed document; the value of the other is untouched.
        EXPECT_EQ(manager.size(), 1u);
        EXPECT_EQ(manager.docData(second), 2);
        // A document that has no record.
        HostControl::CloseDocument(HostControl::OpenDocument());
        EXPECT_EQ(manager.size(), 1u);
        // What the log holds after the closing brace comes from the manager's destructor.
        ClearLog();
    }
    // The destructor takes the reactor off the host again.
    EXPECT_EQ(HostControl::ReactorCount(), 0u);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(AppFramework, TheDataManagersClassIsTheDictionarysDescriptorLookedUpOnce) {
    // A type local to this test, so that no other test can have called isA() on this instantiation
    // before.
    struct OnlyHere {};
    AcApDataManager<OnlyHere> manager;
    // Drops the calls of the constructor, which added a reactor.
    ClearLog();
    AcRxClass* cls = manager.isA();
    EXPECT_EQ(Calls(), (Strings{"acrxSysRegistry()", "AcRxDictionary::at(\"ClassDictionary\")",
                                "AcRxDictionary::at(\"AcApDocManagerReactor\")"}));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(std::wstring(cls->name()), L"AcApDocManagerReactor");
    EXPECT_EQ(cls, AcApDocManagerReactor::desc());
    ClearLog();
    // The same pointer with an empty log shows that the second answer comes from a stored value.
    EXPECT_EQ(manager.isA(), cls);
    EXPECT_TRUE(Calls().empty());
}

} // namespace
