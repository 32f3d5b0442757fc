#pragma once
// Two games on one machine must not share their player data (preferences, account file,
// device sign-in, embedded backend): the first game holds a lock on its data folder, and a
// second one started with the same folder keeps its data in a sub-folder "window-N" instead.
#include <filesystem>

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Locks `root` or the first free "window-N" under it; returns the folder to use, or an
  // empty path when none could be locked.
  std::filesystem::path Acquire(const std::filesystem::path& root);

 private:
  int fd_ = -1;
};
