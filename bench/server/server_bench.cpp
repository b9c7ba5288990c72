#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/http_client_binding.h"
#include "data/expression_evaluator.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/streams.h"
#include "support/product_server.h"

namespace {

std::string Bytes(size_t n) {
    std::string out(n, '\0');
    uint32_t x = 99;
    for (size_t i = 0; i < n; ++i) {
        x = x * 134775813u + 1;
        out[i] = static_cast<char>(x >> 24);
    }
    return out;
}

// A scratch program folder for the run.
const std::string& Folder() {
    static std::string folder = [] {
        std::string f = (std::filesystem::temp_directory_path() / "tallibar-bench-server").string() + "/";
        std::filesystem::create_directories(f + "TEST");
        data::SetProgramFolder(f);
        return f;
    }();
    return folder;
}

const std::string& PostFile20MB() {
    static const std::string path = [] {
        std::string p = Folder() + "post.bin";
        fw::WriteFileAtomic(p, Bytes(20 * 1024 * 1024));
        return p;
    }();
    return path;
}

// The program's HTTP client posting a 20 MB file to the stand-in...
void BM_FilePost20MB(benchmark::State& state) {
    testsupport::ProductServer server;
    server.Start();
    for (auto _ : state) {
        app::TNetHttpRequest client;
        client.OutputFileMode = true;
        client.Post(server.BaseUrl() + "/cgibin/zo2.cgi", PostFile20MB());
        benchmark::DoNotOptimize(client.Body());
    }
    state.SetBytesProcessed(state.iterations() * 20 * 1024 * 1024);
}
BENCHMARK(BM_FilePost20MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// ...and curl posting the same file to the same stand-in, as the yardstick.
void BM_FilePost20MB_Curl(benchmark::State& state) {
    testsupport::ProductServer server;
    server.Start();
    std::string command = "curl -s -o /dev/null --data-binary @" + PostFile20MB() + " " + server.BaseUrl() + "/cgibin/zo2.cgi";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * 20 * 1024 * 1024);
}
BENCHMARK(BM_FilePost20MB_Curl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeFileForPost10MB(benchmark::State& state) {
    static const std::string path = [] {
        std::string p = Folder() + "encode.bin";
        fw::WriteFileAtomic(p, Bytes(10 * 1024 * 1024));
        return p;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(data::EncodeFileForPost(path));
    state.SetBytesProcessed(state.iterations() * 10 * 1024 * 1024);
}
BENCHMARK(BM_EncodeFileForPost10MB)->Unit(benchmark::kMillisecond);

void BM_ReplyScan10MB(benchmark::State& state) {
    std::string reply = "\t";
    while (reply.size() < 10 * 1024 * 1024) reply += "a data line of a payload reply\r\n";
    reply += "SUCCESS\r\n\t";
    for (auto _ : state) benchmark::DoNotOptimize(data::ReplySucceeded(reply));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ReplyScan10MB)->Unit(benchmark::kMillisecond);

// A test of 20 sections with 25 multiple-choice questions of 5 answers each.
void BuildBigTest() {
    data::FreeTest(data::CurrentTest);
    for (int s = 1; s <= 20; ++s) {
        data::sectionfields f;
        f.N = "Section " + std::to_string(s);
        data::AppendSection(f);
        for (int q = 1; q <= 25; ++q) {
            data::questionfields qf;
            qf.QS = "Question " + std::to_string(q) + " of section " + std::to_string(s) + "\r\nwith two lines";
            qf.QC = 5;
            qf.QP = 2;
            for (int k = 1; k <= 5; ++k) qf.ANS[static_cast<size_t>(k)] = "Answer " + std::to_string(k);
            qf.TA[3] = 1;
            data::AppendQuestion(qf, s);
        }
    }
}

void BM_TestFileSaveAndLoad500Questions(benchmark::State& state) {
    Folder();
    data::OpenSetupFile();
    data::CreateFileIndexes();
    BuildBigTest();
    data::CurrentTestFile = Folder() + "TEST/BIG.TST";
    for (auto _ : state) {
        data::SaveTestFile();
        data::LoadTestFile(false);
    }
    data::SetupFile.reset();
}
BENCHMARK(BM_TestFileSaveAndLoad500Questions)->Unit(benchmark::kMillisecond);

void BM_EvaluateExpression(benchmark::State& state) {
    for (auto _ : state) {
        data::TUtExpression e;
        e.SetExpressionText("(3.5 * 12 + sqrt(144)) / 2 ^ 3 - round(7.5) * -2");
        benchmark::DoNotOptimize(e.Evaluate());
    }
}
BENCHMARK(BM_EvaluateExpression);

}  // namespace
