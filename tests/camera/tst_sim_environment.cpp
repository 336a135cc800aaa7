// The stand-in's two environment variables. Each test runs in a process of
// its own with its setting (see CMakeLists.txt), since the stand-in reads them
// once.
#include "camera_internal.h"
#include "sim_camera.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory of this run's own under SIM_LOG_BASE, removed with whatever is
// in it: another run of the same build tree at once gets another one. The
// log's path in it goes to PTZPANEL_SIM_LOG, which the stand-in reads at its
// first request, so this comes before any.
class RunDir
{
public:
    RunDir()
    {
        if (const char *base = std::getenv("SIM_LOG_BASE")) {
            std::string name = std::string(base) + "/simlog.XXXXXX";
            if (::mkdtemp(name.data()))
                dir = name;
            else
                error = name + ": " + std::strerror(errno);
        }
    }
    ~RunDir()
    {
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ignored);
    }
    RunDir(const RunDir &) = delete;
    RunDir &operator=(const RunDir &) = delete;

    bool wanted() const { return !dir.empty() || !error.empty(); }

    std::string logAt(const std::string &name)
    {
        const std::string path = dir + "/" + name;
        ::setenv("PTZPANEL_SIM_LOG", path.c_str(), 1);
        return path;
    }

    std::string dir;
    std::string error;
};

std::vector<std::string> fileLines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(SimEnvironment, RequestLogWritesOneLinePerRequestAtOnce)
{
    RunDir run;
    if (!run.wanted())
        GTEST_SKIP() << "run with SIM_LOG_BASE set";
    ASSERT_EQ(run.error, "");
    const std::string path = run.logAt("sim_requests.log");
    sim::captureDebugOutput(true);
    sim::camera().privacy = 1;
    sim::camera().zoom = 5;

    ASSERT_EQ(SetPreset(7), 1);
    // Flushed at once: the line is there before anything else happens.
    EXPECT_EQ(fileLines(path), std::vector<std::string>{
                                   "xu set sel=0x11 node=2 len=4 data=47 00 00 00 hr=0x00000000"});

    unsigned char privacy = 0;
    ASSERT_EQ(GetPrivacyStatus(&privacy), 1);
    ASSERT_EQ(MoveUpStart(), 1);
    ASSERT_EQ(ZoomInc(), 1);
    ASSERT_EQ(SetBrightness(3), 1);
    int gamma = 0;
    ASSERT_EQ(GetGamma(&gamma), 1);
    EXPECT_EQ(SetBrightness(99), 0);

    const std::vector<std::string> expected = {
        "xu set sel=0x11 node=2 len=4 data=47 00 00 00 hr=0x00000000",
        "xu probe sel=0x16 node=2 need=4 hr=0x800700ea",
        "xu get sel=0x16 node=2 len=4 data=01 00 00 00 hr=0x00000000",
        "cc set id=11 value=1 flags=0x10 hr=0x00000000",
        "cc get id=3 value=5 flags=0x2 hr=0x00000000",
        "cc set id=3 value=6 flags=0x2 hr=0x00000000",
        "pa set id=0 value=3 flags=0x2 hr=0x00000000",
        "pa get id=5 value=180 flags=0x2 hr=0x00000000",
        "pa set id=0 value=99 flags=0x2 hr=0x80070057",
    };
    EXPECT_EQ(fileLines(path), expected);
    EXPECT_EQ(sim::requestLines(), expected) << "the record keeps the same lines";
    ReleaseDevice();
}

void makeFifo(const std::string &path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
}

std::string expectedDropLine(const std::string &path, const std::string &reason)
{
    return "PTZPANEL_SIM_LOG: cannot append to " + path + ": " + reason +
           "; going on without the log\n";
}

// Whatever the runner left it at, a SIGPIPE that escaped the log would end
// this process; and nothing of one may be left pending or blocked afterwards.
void defaultSigpipe() { std::signal(SIGPIPE, SIG_DFL); }

void expectNoSigpipeLeft()
{
    sigset_t set;
    sigpending(&set);
    EXPECT_FALSE(sigismember(&set, SIGPIPE)) << "a SIGPIPE is left pending";
    pthread_sigmask(SIG_BLOCK, nullptr, &set);
    EXPECT_FALSE(sigismember(&set, SIGPIPE)) << "SIGPIPE is left blocked";
}

// A log that cannot be written costs the log, not the camera. The expected
// reason comes with the path (see CMakeLists.txt); an empty one means silence.
// SIM_LOG_FIFO names a FIFO, made in the run's directory, that nobody reads:
// the camera must not wait for a reader.
TEST(SimEnvironment, UnwritableLogIsReportedOnceAndTheCameraGoesOn)
{
    RunDir run;
    const char *fifo = std::getenv("SIM_LOG_FIFO");
    if (fifo) {
        ASSERT_TRUE(run.wanted()) << "SIM_LOG_FIFO needs SIM_LOG_BASE";
        ASSERT_EQ(run.error, "");
        ASSERT_NO_FATAL_FAILURE(makeFifo(run.logAt(fifo)));
    }
    const char *path = std::getenv("PTZPANEL_SIM_LOG");
    const char *reason = std::getenv("SIM_LOG_REASON");
    if (!path || !reason)
        GTEST_SKIP() << "run with PTZPANEL_SIM_LOG (or SIM_LOG_FIFO) and SIM_LOG_REASON set";
    sim::captureDebugOutput(true);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SetPreset(7), 1);
    unsigned char privacy = 0;
    EXPECT_EQ(GetPrivacyStatus(&privacy), 1);
    EXPECT_EQ(SetBrightness(3), 1);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    if (*reason) {
        EXPECT_EQ(printed, expectedDropLine(path, reason));
    } else {
        EXPECT_EQ(printed, "");
    }
    EXPECT_EQ(sim::camera().presets.count(7), 1u);
    EXPECT_EQ(sim::camera().brightness, 3);
    EXPECT_EQ(sim::requestLines().size(), 4u) << "the record does not depend on the log";
    ReleaseDevice();
}

// The log is a FIFO in the run's directory, with a reader that reads only
// when the test does.
class FifoLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!run.wanted())
            GTEST_SKIP() << "run with SIM_LOG_BASE set";
        ASSERT_EQ(run.error, "");
        path = run.logAt("log.fifo");
        defaultSigpipe();
        ASSERT_NO_FATAL_FAILURE(makeFifo(path));
        reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0) << std::strerror(errno);
        sim::captureDebugOutput(true);
    }

    RunDir run;
    std::string path;
    int reader = -1;
};

// A FIFO with a reader is a log like a file; once its reader has gone, the
// next write fails with a broken pipe, which is reported once and does not end
// the process.
TEST_F(FifoLog, WorksUntilItsReaderLeaves)
{
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(SetPreset(7), 1);
    char buf[256];
    const ssize_t n = ::read(reader, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n > 0 ? std::size_t(n) : 0),
              "xu set sel=0x11 node=2 len=4 data=47 00 00 00 hr=0x00000000\n");
    ::close(reader);

    EXPECT_EQ(SetPreset(3), 1);
    EXPECT_EQ(SetBrightness(3), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), expectedDropLine(path, "Broken pipe"));
    expectNoSigpipeLeft();
    EXPECT_EQ(sim::camera().presets.count(3), 1u);
    EXPECT_EQ(sim::camera().brightness, 3);
    ReleaseDevice();
}

// A reader that never reads fills the FIFO; the camera does not wait for it
// to drain but gives the log up, and what the reader does get is whole lines.
TEST_F(FifoLog, FullIsGivenUpWithoutWaiting)
{
    const long capacity = ::fcntl(reader, F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);

    // Each request writes a line of more than 40 bytes: enough of them fill
    // the FIFO twice over.
    const int requests = int(2 * capacity / 40);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < requests; ++i)
        ASSERT_EQ(SetBrightness(i % 2), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              expectedDropLine(path, "its reader is not keeping up"));
    EXPECT_EQ(sim::camera().brightness, (requests - 1) % 2);

    std::string received;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;)
        received.append(buf, std::size_t(n));
    ::close(reader);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), '\n') << "a line was cut short";
    EXPECT_EQ(received.find("pa set id=0 value=0 flags=0x2 hr=0x00000000\n"), 0u);
    ReleaseDevice();
}

TEST(SimEnvironment, AbsentCameraLeavesAnEmptyDeviceList)
{
    const char *camera = std::getenv("PTZPANEL_SIM_CAMERA");
    if (!camera || std::string(camera) != "absent")
        GTEST_SKIP() << "run with PTZPANEL_SIM_CAMERA=absent";
    EXPECT_EQ(sim::deviceCount(), 0);
    sim::captureDebugOutput(true);
    unsigned char privacy = 0x55;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetPrivacyStatus(&privacy), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "EnumVideoDevice fail !\n");
    EXPECT_EQ(privacy, 0x55);
    EXPECT_TRUE(sim::requests().empty());

    // A test can still attach the default camera.
    sim::reset();
    EXPECT_EQ(sim::deviceCount(), 1);
    EXPECT_EQ(OpenDevice(), 1);
    ReleaseDevice();
}

} // namespace
