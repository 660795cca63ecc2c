// Importing an input method's table of 100 000 entries: reading the Rime
// dictionary, sorting the entries into the six tables and writing them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/tables/import_job.h"
#include "core/text/gbk.h"

namespace {

constexpr int kEntries = 100000;

// Characters from the GB2312 block, codes of one to four letters, a tenth of
// them single characters.
struct TempTable {
  TempTable() : folder(std::filesystem::temp_directory_path() / ("kt_bench_tables_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    path = (folder / "bench.dict.yaml").string();
    std::ofstream out(path, std::ios::binary);
    out << "---\nname: bench\nversion: \"1\"\n...\n";
    for (int i = 0; i < kEntries; ++i) {
      const int characters = i % 10 == 0 ? 1 : 2 + i % 4;
      std::string gbkText;
      for (int c = 0; c < characters; ++c) {
        gbkText += static_cast<char>(0xB0 + (i / 7 + c * 13) % 40);
        gbkText += static_cast<char>(0xA1 + (i * 7 + c) % 90);
      }
      std::string code;
      for (int j = 0, v = i; j < 1 + i % 4; ++j, v /= 25) code += static_cast<char>('a' + v % 25);
      out << kt::gbk::ToUtf8(gbkText) << '\t' << code << '\t' << (kEntries - i) << '\n';
    }
  }
  ~TempTable() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::string path;
};

void BM_ImportTable(benchmark::State& state) {
  static const TempTable table;
  const std::string into = (table.folder / "out").string();
  std::filesystem::create_directories(into);
  for (auto _ : state) {
    const kt::ImportOutcome outcome =
        kt::ImportTable(table.path, kt::TableFormat::Rime, into, [](const auto&) { return true; });
    if (outcome.status != kt::ImportOutcome::Imported) state.SkipWithError(outcome.message.c_str());
  }
  state.SetLabel(std::to_string(kEntries) + " entries");
}

BENCHMARK(BM_ImportTable)->Unit(benchmark::kMillisecond);

}  // namespace
