// The host simulator: plays the CAD host for QuenmarEquations.arx on a machine without the host.
//
// It loads the module, asks for its interface release, sends it the application messages a
// host sends, loads a second module that solves equations through the first one's classes,
// unloads both, and prints after each step the calls that the module made into the host's
// stand-ins. With --threads the module's solvers run on worker threads, which must be gone once
// the module has had its unload message.
#include "LoadedModule.h"
#include "ProcessThreads.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostControl.h"
#include "host_standins/mfc/MfcControl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

using quenmar::platform::CallLog;

namespace {

const char kUsage[] =
    "usage: quenmar-host-simulator [--fail-extension-init] [--drop-document-manager]\n"
    "                              [--threads N] [MODULE.arx [CLIENT.arx]]\n"
    "  --fail-extension-init    MFC refuses to start the module as an extension library\n"
    "  --drop-document-manager  the host gives up its document manager before the unload\n"
    "  --threads N              the module's solvers may use N threads (QUENMAR_NUM_THREADS)\n";

// The host's release: 18.
constexpr std::int32_t kHostVersion = 18 << 16;

struct Options {
    std::string module = QUENMAR_MODULE_PATH;
    std::string client = QUENMAR_CLIENT_PATH;
    bool failExtensionInit = false;
    bool dropDocumentManager = false;
    std::string threads; // empty: the environment as it is
};

bool ParseOptions(int argc, char** argv, Options& options) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--fail-extension-init") {
            options.failExtensionInit = true;
        } else if (argument == "--drop-document-manager") {
            options.dropDocumentManager = true;
        } else if (argument == "--threads" && i + 1 < argc) {
            options.threads = argv[++i];
        } else if (!argument.empty() && argument[0] == '-') {
            return false;
        } else if (positional == 0) {
            options.module = argument;
            ++positional;
        } else if (positional == 1) {
            options.client = argument;
            ++positional;
        } else {
            return false;
        }
    }
    return true;
}

// Prints what the module called since the step began.
class Step {
public:
    explicit Step(const std::string& title) : first_(CallLog::Instance().Calls().size()) {
        std::printf("== %s\n", title.c_str());
        std::fflush(stdout);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    ~Step() {
        const auto calls = CallLog::Instance().CallsSince(first_);
        if (calls.empty()) {
            std::printf("   (no calls into the host)\n");
        }
        for (const auto& call : calls) {
            std::printf("   %s\n", call.ToString().c_str());
        }
        if (!answer_.empty()) {
            std::printf("   answer: %s\n", answer_.c_str());
        }
        std::fflush(stdout);
    }

    // What the step's call returned, printed after the calls it made.
    void Answer(std::string answer) { answer_ = std::move(answer); }

private:
    std::size_t first_;
    std::string answer_;
};

class Simulation {
public:
    explicit Simulation(const Options& options) : options_(options) {}

    // Returns the process's exit status: 0 when the module answered as a module must.
    int Run() {
        MfcControl::SetExtensionInitFails(options_.failExtensionInit);
        if (!options_.threads.empty()) {
#ifdef _WIN32
            _putenv_s("QUENMAR_NUM_THREADS", options_.threads.c_str());
#else
            setenv("QUENMAR_NUM_THREADS", options_.threads.c_str(), 1);
#endif
        }
        threadsBefore_ = ProcessThreadCount();
        LoadedModule module = Load(options_.module);
        {
            Step step("acrxGetApiVersion(" + Hex(kHostVersion) + ")");
            const std::int32_t version = module.ApiVersion(kHostVersion);
            step.Answer(Hex(version));
            ok_ = ok_ && version == kHostVersion;
        }
        // The host identifies the application by the packet it sends with init.
        void* packet = &applicationId_;
        Send(module, 1, packet, "init");
        AcApDocument* document = nullptr;
        {
            Step step("the host opens a drawing");
            document = HostControl::OpenDocument();
        }
        Send(module, 3, packet, "a drawing has been loaded");
        Send(module, 5, packet, "one of the application's AutoLISP functions is invoked");
        Send(module, 4, packet, "a drawing is unloaded");
        {
            Step step("the host closes the drawing");
            HostControl::CloseDocument(document);
        }
        for (std::int32_t code : {0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1}) {
            Send(module, code, packet,
                 code >= 0 && code <= 15 ? "a message without work" : "an unknown code");
        }
        RunClient();
        Send(module, 2, packet, "the application is about to be unloaded");
        CheckThreadsEnded();
        if (options_.dropDocumentManager) {
            Step step("the host gives up its document manager");
            HostAnswers answers = HostControl::Answers();
            answers.documentManager = false;
            HostControl::SetAnswers(answers);
        }
        {
            Step step("unload " + options_.module);
            module.Unload();
        }
        std::printf("%zu calls recorded; %s\n", CallLog::Instance().Calls().size(),
                    ok_ ? "every answer as expected" : "UNEXPECTED ANSWERS");
        return ok_ ? 0 : 1;
    }

private:
    static std::string Hex(std::int32_t value) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(value));
        return buffer;
    }

    static LoadedModule Load(const std::string& path) {
        Step step("load " + path);
        return LoadedModule(path);
    }

    void Send(const LoadedModule& module, std::int32_t code, void* packet, const char* occasion) {
        Step step("acrxEntryPoint(" + std::to_string(code) + ", " + CallLog::Pointer(packet) +
                  "): " + occasion);
        const std::int32_t answer = module.EntryPoint(code, packet);
        step.Answer(std::to_string(answer));
        ok_ = ok_ && answer == 0;
    }

    // A second module that links against the first and uses its solver classes.
    void RunClient() {
        if (options_.client.empty()) {
            return;
        }
        LoadedModule client = Load(options_.client);
        int clientId = 0;
        Send(client, 1, &clientId, "init of the client, which solves");
        if (!options_.threads.empty() && options_.threads != "1") {
            // The workers stay a while after a solve, waiting for the next.
            const int threads = ProcessThreadCount();
            std::printf("   worker threads after the solves: %s\n",
                        threads > threadsBefore_ ? "running" : "NONE");
            ok_ = ok_ && threads > threadsBefore_;
        }
        Send(client, 2, &clientId, "unload of the client");
        Step step("unload " + options_.client);
        client.Unload();
    }

    // After the module's unload message no thread of its solvers is left.
    void CheckThreadsEnded() {
        const int threads = ProcessThreadCount();
        if (threads < 0 || threadsBefore_ < 0) {
            return;
        }
        std::printf("   threads of the process: %s\n",
                    threads == threadsBefore_ ? "as before the load" : "MORE THAN BEFORE THE LOAD");
        ok_ = ok_ && threads == threadsBefore_;
    }

    Options options_;
    int threadsBefore_ = -1;
    int applicationId_ = 0;
    bool ok_ = true;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        return Simulation(options).Run();
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "quenmar-host-simulator: %s\n", error.what());
        return 1;
    }
}
