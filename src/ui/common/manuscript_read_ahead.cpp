#include "ui/common/manuscript_read_ahead.h"

#include <QThread>

namespace kt::ui {

namespace {
const std::string kNoFile;
}  // namespace

struct ManuscriptReadAhead::Job {
  std::string file;
  std::atomic<bool> cancel{false};
  std::atomic<bool> ended{false};
  bool taken = false;
  PreparedManuscript prepared;  // written by the thread until ended
  std::unique_ptr<QThread> thread;

  // A thread is never left running: the job waits for it to stop.
  ~Job() {
    Cancel();
    if (thread) thread->wait();
  }
  void Cancel() { cancel = true; }
};

ManuscriptReadAhead::ManuscriptReadAhead() : prepare(PrepareManuscript) {}

ManuscriptReadAhead::~ManuscriptReadAhead() {
  // All are told to stop before the first is waited for.
  if (current_) current_->Cancel();
  for (auto& job : retired_) job->Cancel();
  current_.reset();
  retired_.clear();
}

void ManuscriptReadAhead::Read(const std::string& file) {
  if (current_ && current_->file == file) return;
  if (current_) Retire(std::move(current_));
  if (file.empty()) return;
  auto job = std::make_unique<Job>();
  job->file = file;
  Job* j = job.get();
  job->thread.reset(QThread::create([j, prepare = prepare] {
    j->prepared = prepare(j->file, j->cancel);
    j->ended = true;
  }));
  // A given-up read that ends lets go of its text at once.
  connect(job->thread.get(), &QThread::finished, this, [this] { DropEnded(); });
  job->thread->start();
  current_ = std::move(job);
}

const std::string& ManuscriptReadAhead::file() const { return current_ ? current_->file : kNoFile; }

bool ManuscriptReadAhead::finished() const { return current_ && current_->ended; }

std::optional<PreparedManuscript> ManuscriptReadAhead::Take(const std::string& file, const std::atomic<bool>& cancel) {
  // Runs away from the window's thread while the window's thread waits for
  // it: it touches only the current job, which stays (taken) until this
  // object goes, so that its thread object is deleted where it was made.
  if (!current_ || current_->taken) return std::nullopt;
  Job& job = *current_;
  job.taken = true;
  const bool same = job.file == file;
  if (!same) job.Cancel();
  while (!job.thread->wait(QDeadlineTimer(20))) {
    if (cancel) job.Cancel();
  }
  PreparedManuscript prepared = std::move(job.prepared);
  job.prepared = PreparedManuscript();
  if (!same || !StillCurrent(prepared, job.file, file)) return std::nullopt;  // its text goes here
  return prepared;
}

void ManuscriptReadAhead::Retire(std::unique_ptr<Job> job) {
  job->Cancel();
  retired_.push_back(std::move(job));
  DropEnded();
}

void ManuscriptReadAhead::DropEnded() {
  std::erase_if(retired_, [](const std::unique_ptr<Job>& job) { return job->ended.load(); });
}

}  // namespace kt::ui
