// A SQLite VFS for tests that passes everything to the system's own, except that once a
// budget of writes is spent every further write fails as on a full disk, or only the next
// one. Opening an archive with ArchiveOptions::vfs = FailingVfs::name puts it behind this;
// code that opens its archive itself (the command-line exporter) is put behind it by
// FailingVfs::AsDefault.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace loomhaven::testing {

class FailingVfs {
 public:
  static constexpr const char* name = "loomhaven-failing-writes";

  // Registers the VFS once per process.
  static void install() {
    static const bool installed = [] {
      sqlite3_initialize();
      real() = sqlite3_vfs_find(nullptr);
      static sqlite3_vfs vfs = *real();
      vfs.zName = name;
      vfs.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
      vfs.xOpen = open;
      vfs.pNext = nullptr;
      return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    (void)installed;
  }

  // -1: writes never fail. n >= 0: the next n writes succeed, every later one fails.
  static void set_budget(long n) {
    just_one().store(false);
    budget().store(n);
  }
  // The next n writes succeed and the one after fails; the rest succeed again, as when the
  // disk fills up for a moment (another program's file comes and goes).
  static void fail_one_write_after(long n) {
    just_one().store(true);
    budget().store(n);
  }
  static long writes_failed() { return failed().load(); }

  // While it lives, every database opened without a VFS of its own goes through this one.
  class AsDefault {
   public:
    AsDefault() {
      install();
      sqlite3_vfs_register(sqlite3_vfs_find(name), 1);
    }
    ~AsDefault() {
      set_budget(-1);
      sqlite3_vfs_register(real(), 1);
    }
    AsDefault(const AsDefault&) = delete;
    AsDefault& operator=(const AsDefault&) = delete;
  };

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_vfs*& real() {
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
  }
  static std::atomic<long>& budget() {
    static std::atomic<long> n{-1};
    return n;
  }
  static std::atomic<long>& failed() {
    static std::atomic<long> n{0};
    return n;
  }
  static std::atomic<bool>& just_one() {
    static std::atomic<bool> on{false};
    return on;
  }
  static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename path, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int code = real()->xOpen(real(), path, file->real, flags, out);
    file->base.pMethods = file->real->pMethods != nullptr ? &methods() : nullptr;
    return code;
  }

  static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    long left = budget().load();
    while (left >= 0) {
      if (left == 0) {
        failed().fetch_add(1);
        if (just_one().load()) budget().store(-1);
        return SQLITE_FULL;
      }
      if (budget().compare_exchange_weak(left, left - 1)) break;
    }
    return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
  }

  static const sqlite3_io_methods& methods() {
    static const sqlite3_io_methods m = [] {
      sqlite3_io_methods io{};
      io.iVersion = 3;
      io.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
      io.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
        return inner(f)->pMethods->xRead(inner(f), d, n, o);
      };
      io.xWrite = write;
      io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return inner(f)->pMethods->xTruncate(inner(f), size);
      };
      io.xSync = [](sqlite3_file* f, int flags) {
        return inner(f)->pMethods->xSync(inner(f), flags);
      };
      io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return inner(f)->pMethods->xFileSize(inner(f), size);
      };
      io.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
      io.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
      io.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), r);
      };
      io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
      };
      io.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
      io.xDeviceCharacteristics = [](sqlite3_file* f) {
        return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
      };
      io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, p);
      };
      io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
      };
      io.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
      io.xShmUnmap = [](sqlite3_file* f, int del) {
        return inner(f)->pMethods->xShmUnmap(inner(f), del);
      };
      io.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return inner(f)->pMethods->xFetch(inner(f), o, n, p);
      };
      io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return inner(f)->pMethods->xUnfetch(inner(f), o, p);
      };
      return io;
    }();
    return m;
  }
};

}  // namespace loomhaven::testing
