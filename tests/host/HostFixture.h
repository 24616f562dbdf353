// A clean stand-in host, MFC and call log for each test, and the log read back as text.
#pragma once

#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostControl.h"
#include "host_standins/mfc/MfcControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        HostControl::Reset();
        MfcControl::Reset();
        quenmar::platform::CallLog::Instance().Clear();
    }

    static void ClearLog() { quenmar::platform::CallLog::Instance().Clear(); }

    /// Every call recorded since the last clear, as "function(arguments)".
    static std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& call : quenmar::platform::CallLog::Instance().Calls()) {
            calls.push_back(call.ToString());
        }
        return calls;
    }

    /// The arguments of the first recorded call of \p function; empty when there was none.
    static std::vector<std::string> ArgumentsOf(const std::string& function) {
        for (const auto& call : quenmar::platform::CallLog::Instance().Calls()) {
            if (call.function == function) {
                return call.arguments;
            }
        }
        return {};
    }

    static std::string Pointer(const void* address) {
        return quenmar::platform::CallLog::Pointer(address);
    }
};
