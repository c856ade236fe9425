#pragma once
// A content reader for tests: serves files held in memory by their path
// inside the content and writes down every read it was asked for. Installed
// in the services in force while it lives.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services.h"

namespace content_tests {

class MemoryContent : public engine::ContentReader {
public:
    static constexpr std::size_t whole = static_cast<std::size_t>(-1);
    struct Read {
        std::string path;
        std::size_t most = whole;
    };

    MemoryContent() {
        engine::Services s = engine::installed_services();
        s.content = this;
        engine::install_services(s);
    }
    ~MemoryContent() override {
        engine::Services s = engine::installed_services();
        if (s.content == this) s.content = nullptr;
        engine::install_services(s);
    }
    MemoryContent(const MemoryContent&) = delete;
    MemoryContent& operator=(const MemoryContent&) = delete;

    // A file put anew has a new version, one no other reader's file has had.
    void put(const std::string& path, std::vector<unsigned char> bytes) {
        static std::atomic<unsigned long> versions{0};
        std::lock_guard<std::mutex> lock(mutex_);
        File& f = files_[path];
        f.bytes = std::move(bytes);
        f.version = ++versions;
    }
    // Every file under `folder`, by its path inside it.
    void put_folder(const std::filesystem::path& folder) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            put(entry.path().lexically_relative(folder).generic_string(),
                {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        }
    }

    std::optional<std::vector<unsigned char>> read(const std::string& path, std::size_t most) override {
        std::lock_guard<std::mutex> lock(mutex_);
        reads_.push_back({path, most});
        auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        const std::vector<unsigned char>& bytes = it->second.bytes;
        return std::vector<unsigned char>(bytes.begin(),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(std::min(most, bytes.size())));
    }
    std::string version_of(const std::string& path) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = files_.find(path);
        return it == files_.end() ? std::string() : std::to_string(it->second.version);
    }

    std::vector<Read> reads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reads_;
    }
    // The reads of one path, in order.
    std::vector<std::size_t> reads_of(const std::string& path) const {
        std::vector<std::size_t> out;
        for (const Read& r : reads())
            if (r.path == path) out.push_back(r.most);
        return out;
    }
    std::size_t size_of(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = files_.find(path);
        return it == files_.end() ? 0 : it->second.bytes.size();
    }

private:
    struct File {
        std::vector<unsigned char> bytes;
        unsigned long version = 0;
    };
    mutable std::mutex mutex_;
    std::map<std::string, File> files_;
    std::vector<Read> reads_;
};

}  // namespace content_tests
