// FileWriter: a queue of the newest text per file, one worker thread, and the finished writes kept for deliver().
#include "platform/store/FileWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

#include "platform/store/DataFolder.h"

namespace plat {
namespace fs = std::filesystem;
namespace {

// The text of a write in its pieces, made at most once by whichever thread needs it first; the others wait.
class Text {
public:
    explicit Text(std::string bytes) { pieces_.push_back(std::make_shared<const std::string>(std::move(bytes))); }
    explicit Text(FileWriter::Maker make) : make_(std::move(make)) {}

    // Null when making it failed (out of memory): the write fails and reads see the stored file.
    const FileWriter::Pieces* get() {
        std::call_once(made_, [&] {
            if (!make_)
                return;
            try {
                pieces_ = make_();
            } catch (const std::bad_alloc&) {
                failed_ = true;
            }
            make_ = nullptr;
        });
        return failed_ ? nullptr : &pieces_;
    }
private:
    std::once_flag made_;
    FileWriter::Maker make_;
    FileWriter::Pieces pieces_;
    bool failed_ = false;
};

std::string joined(const FileWriter::Pieces& pieces) {
    std::size_t size = 0;
    for (const FileWriter::Piece& piece : pieces)
        size += piece->size();
    std::string text;
    text.reserve(size);
    for (const FileWriter::Piece& piece : pieces)
        text += *piece;
    return text;
}

struct Job {
    fs::path file;
    std::shared_ptr<Text> text; // shared with reads that make or copy it outside the queue's lock
    FileWriter::Done done;
};

struct Finished {
    FileWriter::Done done;
    StoreError error;
};

class Worker {
public:
    Worker() {
        // A forked child has no worker thread but inherits this state: it starts afresh, with a mutex that no
        // thread of the parent can hold (the fork waits for it).
        pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                       [] {
                           Worker& w = instance();
                           new (&w.thread_) std::thread(); // the parent's thread does not exist here
                           w.queue_.clear();
                           w.current_.reset();
                           w.finished_.clear();
                           w.running_ = false;
                           w.mutex_.unlock();
                       });
    }
    ~Worker() {
        {
            std::unique_lock lock(mutex_);
            idle_.wait(lock, [&] { return queue_.empty() && !current_; });
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    static Worker& instance() {
        static Worker worker;
        return worker;
    }

    void push(Job job) {
        std::lock_guard lock(mutex_);
        for (Job& waiting : queue_)
            if (waiting.file == job.file) {
                waiting = std::move(job); // coalesced: only the newest text and completion remain
                return;
            }
        queue_.push_back(std::move(job));
        if (!running_) {
            running_ = true;
            thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    bool isPending(const fs::path& file) {
        std::lock_guard lock(mutex_);
        return (current_ && current_->file == file) ||
               std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) { return job.file == file; });
    }

    std::optional<std::string> pendingText(const fs::path& file) {
        std::shared_ptr<Text> text = newestText(file);
        if (!text)
            return std::nullopt;
        const FileWriter::Pieces* pieces = text->get(); // made here when the writer has not come to it yet
        return pieces ? std::optional<std::string>(joined(*pieces)) : std::nullopt;
    }

    std::shared_ptr<Text> newestText(const fs::path& file) {
        std::lock_guard lock(mutex_);
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
            if (it->file == file)
                return it->text;
        if (current_ && current_->file == file)
            return current_->text;
        return nullptr;
    }

    void cancel(const fs::path& file) {
        std::unique_lock lock(mutex_);
        std::erase_if(queue_, [&](const Job& job) { return job.file == file; });
        idle_.wait(lock, [&] { return !current_ || current_->file != file; });
    }

    void flush() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && !current_; });
    }

    std::deque<Finished> takeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            current_ = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            StoreError error = StoreError::Failed;
            if (const FileWriter::Pieces* pieces = current_->text->get()) {
                std::vector<std::string_view> views;
                views.reserve(pieces->size());
                for (const FileWriter::Piece& piece : *pieces)
                    views.emplace_back(*piece);
                DataFolder::writeNow(current_->file, views, &error);
            }
            lock.lock();
            finished_.push_back({std::move(current_->done), error});
            current_.reset();
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::optional<Job> current_; // being written; its text still answers reads
    std::deque<Finished> finished_;
    std::thread thread_;
    bool running_ = false, stopping_ = false;
};

} // namespace

void FileWriter::write(const fs::path& file, std::string bytes, Done done) {
    Worker::instance().push({file.lexically_normal(), std::make_shared<Text>(std::move(bytes)), std::move(done)});
}

void FileWriter::write(const fs::path& file, Maker make, Done done) {
    Worker::instance().push({file.lexically_normal(), std::make_shared<Text>(std::move(make)), std::move(done)});
}

bool FileWriter::isPending(const fs::path& file) {
    return Worker::instance().isPending(file.lexically_normal());
}

std::optional<std::string> FileWriter::pendingText(const fs::path& file) {
    return Worker::instance().pendingText(file.lexically_normal());
}

void FileWriter::cancel(const fs::path& file) {
    Worker::instance().cancel(file.lexically_normal());
}

void FileWriter::flush() {
    Worker::instance().flush();
}

void FileWriter::deliver() {
    for (Finished& finished : Worker::instance().takeFinished())
        if (finished.done)
            finished.done(finished.error);
}

} // namespace plat
