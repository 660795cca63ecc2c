// Loading a 16 MiB UTF-8 manuscript: the plain read of the file against the
// read with encoding detection, conversion to GBK and normalisation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "material/manuscript.h"
#include "material/manuscript_file.h"
#include "text/manuscript_encoding.h"

namespace {

constexpr std::size_t kManuscriptBytes = 16u << 20;

// Chinese text with ASCII words, spaces, commas and line ends, as a
// manuscript copied from the web looks.
struct TempManuscript {
  TempManuscript()
      : path((std::filesystem::temp_directory_path() / ("kt_bench_utf8_" + std::to_string(::getpid()) + ".txt"))
                 .string()) {
    const std::string line = "练习打字的时候，眼睛看着文稿 (text), 手指放在基准键上。Practice 每天一点。\r\n";
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < kManuscriptBytes; written += line.size()) out << line;
  }
  ~TempManuscript() { std::filesystem::remove(path); }
  std::string path;
};

const std::string& ManuscriptPath() {
  static const TempManuscript file;
  return file.path;
}

void BM_ManuscriptPlainRead(benchmark::State& state) {
  const std::string& path = ManuscriptPath();
  for (auto _ : state) {
    kt::FileRead read = kt::ReadMaterialFile(path);
    benchmark::DoNotOptimize(read.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kManuscriptBytes));
}

void BM_ManuscriptUtf8Load(benchmark::State& state) {
  const std::string& path = ManuscriptPath();
  for (auto _ : state) {
    kt::FileRead read = kt::ReadMaterialFile(path);
    const kt::DecodedManuscript decoded = kt::DecodeManuscript(read.bytes);
    std::string text = kt::NormaliseManuscript(decoded.gbk);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kManuscriptBytes));
}

BENCHMARK(BM_ManuscriptPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManuscriptUtf8Load)->Unit(benchmark::kMillisecond);

}  // namespace
