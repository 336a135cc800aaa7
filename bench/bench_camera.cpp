// Camera commands on the simulated camera, each beside the simulated camera's
// own handling of the same requests called directly; the cost of an opening
// alone; and the heap and reference balance over many commands.
#include "camera_control.h"
#include "ratio_report.h"
#include "sim_camera.h"
#include "sim_internal.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Command
{
    const char *name;
    int openings; // how many times one command opens the camera
    std::function<void()> run;
    bool sequence = false; // several commands: held to the goal per request sent
};

unsigned char byteSink;
int intSink;

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {"xu_get", 1, [] { GetPrivacyStatus(&byteSink); }},
        {"xu_set", 1, [] { SetPrivacyStatus(0); }},
        {"property_get", 1, [] { GetBrightness(&intSink); }},
        {"property_set", 1, [] { SetBrightness(1); }},
        {"move_start", 1, [] { MoveUpStart(); }},
        {"preset_recall", 1, [] { CallPreset(1); }},
        // The mirror button's gates; SetMirrorFlip opens the camera again.
        {"mirror_gate", 2,
         [] {
             if (OpenDevice() && CheckBridgeFlag() && CheckSensorId())
                 SetMirrorFlip(1, 0);
         },
         true},
    };
    return list;
}

// Where the traces go while commands are timed: kept by the stand-in, or
// written to standard error (pointed at /dev/null), one write each.
bool tracesToStderr = false;

// The camera in a known state: one preset stored, still, no requests recorded.
void prepareCamera()
{
    sim::reset();
    sim::setRealSleep(false);
    sim::captureDebugOutput(!tracesToStderr);
    sim::camera().presets[1] = {10, 5, 3};
    sim::clearRequests();
}

// The stand-in keeps every request and every captured trace; emptying both.
void emptyRecords()
{
    sim::clearRequests();
    sim::clearDebugOutput();
}

// The requests one command sends, as the camera received them.
std::vector<sim::Request> requestsOf(const Command &command)
{
    prepareCamera();
    command.run();
    std::vector<sim::Request> sent = sim::requests();
    sim::clearRequests();
    return sent;
}

// Hands one recorded request straight to the simulated camera, on the same
// device the commands reach, as an already-open filter would.
void replay(sim::detail::DeviceEntry &dev, const sim::Request &r)
{
    using sim::Request;
    switch (r.kind) {
    case Request::XuSet:
    case Request::XuProbe:
    case Request::XuGet: {
        KSP_NODE node;
        std::memcpy(&node, r.raw.data(), sizeof node);
        unsigned char buffer[4] = {0, 0, 0, 0};
        if (r.kind == Request::XuSet)
            std::memcpy(buffer, r.data.data(), sizeof buffer);
        ULONG returned = 0;
        const bool probe = r.kind == Request::XuProbe;
        sim::detail::xuRequest(dev, node, probe ? nullptr : buffer, probe ? 0 : 4, &returned);
        break;
    }
    default: {
        KSPROPERTY_CAMERACONTROL_S record;
        std::memcpy(&record, r.raw.data(), sizeof record);
        const bool cameraControl = r.kind == Request::CcSet || r.kind == Request::CcGet;
        const bool set = r.kind == Request::CcSet || r.kind == Request::PaSet;
        DWORD returned = 0;
        sim::detail::propertyRequest(dev, cameraControl, set, r.id, &record, sizeof record,
                                     &returned);
        break;
    }
    }
}

// Emptying the stand-in's records now and then, outside the timing and alike
// on both sides, keeps them from filling the memory over millions of
// iterations.
constexpr int kRecordBatch = 1024;

void emptyRecord(benchmark::State &state, long &count)
{
    if (++count % kRecordBatch == 0) {
        state.PauseTiming();
        emptyRecords();
        state.ResumeTiming();
    }
}

void runCommand(benchmark::State &state, const Command *command)
{
    prepareCamera();
    long count = 0;
    for (auto _ : state) {
        command->run();
        emptyRecord(state, count);
    }
    state.counters["requests"] = static_cast<double>(requestsOf(*command).size());
    ReleaseDevice();
}

void runDirect(benchmark::State &state, const Command *command)
{
    const std::vector<sim::Request> sent = requestsOf(*command);
    prepareCamera();
    sim::detail::DeviceEntry &dev = *sim::detail::devices().at(0);
    long count = 0;
    for (auto _ : state) {
        for (const sim::Request &r : sent)
            replay(dev, r);
        emptyRecord(state, count);
    }
    state.counters["requests"] = static_cast<double>(sent.size());
}

void runCommandToStderr(benchmark::State &state, const Command *command)
{
    tracesToStderr = true;
    runCommand(state, command);
    tracesToStderr = false;
}

void runOpen(benchmark::State &state)
{
    prepareCamera();
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenDevice());
    ReleaseDevice();
}

// ---- heap and references over many commands ----

long referencesOutstanding()
{
    using I = sim::Interface;
    long sum = 0;
    for (I kind : {I::DeviceEnumerator, I::MonikerEnumerator, I::Moniker, I::PropertyBag,
                   I::BaseFilter, I::TopologyInfo, I::KsControl, I::PropertySet, I::PropertyPages})
        sum += sim::references(kind);
    return sum;
}

struct Balance
{
    long heapBytes;
    long references;
    int objects;
    int strings;
};

Balance balance()
{
    return {static_cast<long>(mallinfo2().uordblks), referencesOutstanding(), sim::liveObjects(),
            sim::liveStrings()};
}

constexpr int kHeapCommands = 100000;

// Runs the command kHeapCommands times after a warm-up, emptying the
// stand-in's request record every `batch` commands (0: never).
void heapRun(const std::function<void()> &step, int batch, Balance &before, Balance &after)
{
    prepareCamera();
    for (int i = 0; i < kRecordBatch; ++i)
        step();
    emptyRecords();
    before = balance();
    for (int i = 1; i <= kHeapCommands; ++i) {
        step();
        if (batch && i % batch == 0)
            emptyRecords();
    }
    if (batch)
        emptyRecords();
    after = balance();
}

void printHeapBalance()
{
    std::printf("\nheap and references over %d commands (stand-in's request and trace "
                "records emptied every %d commands)\n",
                kHeapCommands, kRecordBatch);
    std::printf("%-16s %14s %14s %12s %10s %10s\n", "command", "heap before", "heap growth",
                "bytes/cmd", "refs +/-", "objects +/-");
    for (const Command &c : commands()) {
        Balance before{}, after{};
        heapRun(c.run, kRecordBatch, before, after);
        const long growth = after.heapBytes - before.heapBytes;
        std::printf("%-16s %14ld %14ld %12.3f %10ld %10d%s\n", c.name, before.heapBytes, growth,
                    double(growth) / kHeapCommands, after.references - before.references,
                    after.objects - before.objects,
                    after.strings != before.strings ? "  (strings leaked)" : "");
    }

    // The same with the records kept (traces captured): all of the growth
    // should be the stand-in's, so the direct replay of the same requests
    // grows as much, less the trace the replay does not write.
    const Command &c = commands().front();
    const std::vector<sim::Request> sent = requestsOf(c);
    Balance b1{}, a1{}, b2{}, a2{};
    heapRun(c.run, 0, b1, a1);
    const std::size_t recorded = sim::requests().size();
    emptyRecords();
    heapRun(
        [&sent] {
            for (const sim::Request &r : sent)
                replay(*sim::detail::devices().at(0), r);
        },
        0, b2, a2);
    emptyRecords();
    std::printf("record kept, %s: command %.1f bytes/cmd, direct replay %.1f bytes/cmd, "
                "%zu requests recorded\n",
                c.name, double(a1.heapBytes - b1.heapBytes) / kHeapCommands,
                double(a2.heapBytes - b2.heapBytes) / kHeapCommands, recorded);
    ReleaseDevice();
}

} // namespace

int main(int argc, char **argv)
{
    const int savedStderr = bench::silence_stderr();

    std::vector<bench::Pair> pairs;
    benchmark::RegisterBenchmark("camera/open_device", runOpen);
    for (const Command &c : commands()) {
        const std::string program = std::string("camera/") + c.name;
        const std::string direct = program + "/direct";
        benchmark::RegisterBenchmark(program.c_str(), runCommand, &c);
        benchmark::RegisterBenchmark(direct.c_str(), runDirect, &c);
        pairs.push_back({c.name, program, direct, 0});
    }
    // What a trace costs when it really is written (to /dev/null).
    benchmark::RegisterBenchmark("camera/xu_set/traces_to_stderr", runCommandToStderr,
                                 &commands()[1]);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    reporter.printRatios(pairs);

    // Each command within 20 us, opening included, and a sequence of
    // commands within 20 us for each request it sends; the openings' share.
    if (reporter.has("camera/open_device")) {
        constexpr double kGoalNs = 20000;
        const double open = reporter.ns("camera/open_device");
        std::printf("\neach command within 20 us, opening included; a sequence within 20 us a "
                    "request\n");
        std::printf("%-16s %9s %12s %9s %14s %10s\n", "command", "requests", "whole", "openings",
                    "opening share", "goal");
        for (const Command &c : commands()) {
            const std::string name = std::string("camera/") + c.name;
            if (!reporter.has(name))
                continue;
            const double whole = reporter.ns(name);
            const std::size_t requests = requestsOf(c).size();
            const double goal = c.sequence ? kGoalNs * static_cast<double>(requests) : kGoalNs;
            std::printf("%-16s %9zu %12s %9d %13.0f%% %7.0f us %s\n", c.name, requests,
                        bench::RatioReporter::human(whole).c_str(), c.openings,
                        100.0 * c.openings * open / whole, goal / 1000,
                        whole <= goal ? "met" : "MISSED");
        }
        std::printf("open_device alone: %s\n", bench::RatioReporter::human(open).c_str());
    }

    printHeapBalance();
    std::fflush(stdout);
    dup2(savedStderr, 2);
    benchmark::Shutdown();
    return 0;
}
