// Shared set-up of the camera tests: a fresh simulated camera per test, the
// module closed before and after, and the reference balance checked at the end.
#pragma once

#include "camera_internal.h"
#include "sim_camera.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseDevice();
        sim::reset();
        sim::captureDebugOutput(true);
        sim::setRealSleep(false);
    }

    void TearDown() override
    {
        ReleaseDevice();
        EXPECT_EQ(sim::liveObjects(), 0) << "an interface reference was not given back";
        EXPECT_EQ(sim::liveStrings(), 0) << "a property string was not freed";
        sim::reset();
    }

    // Standard output written while running f.
    static std::string stdoutOf(const std::function<void()> &f)
    {
        std::fflush(stdout);
        ::testing::internal::CaptureStdout();
        f();
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    static const sim::Request &lastRequest()
    {
        static const sim::Request none{};
        const auto &all = sim::requests();
        return all.empty() ? none : all.back();
    }

    static std::vector<std::uint8_t> bytes(std::initializer_list<int> list)
    {
        std::vector<std::uint8_t> v;
        for (int b : list)
            v.push_back(static_cast<std::uint8_t>(b));
        return v;
    }

    // Whether the module holds nothing of any opening.
    static bool moduleClosed()
    {
        return !gVCBaseFilter && !pIKsControl && !m_pCtrl && !pIKsTopologyInfo;
    }
};
