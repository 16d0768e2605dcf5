#include "foundation/ZCSharedMem.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

namespace {

struct SharedMapping {
    std::string name;
    size_t size;
    bool created;
};

// One leading "/" and no other: the form shm_open accepts.
std::string ObjectName(const char* name)
{
    std::string text = "/";
    for (const char* p = name; *p != '\0'; ++p)
        if (!(p == name && *p == '/'))
            text.push_back(*p == '/' ? '_' : *p);
    return text;
}

// The record is made before the object, so nothing fails once it is mapped.
int OpenMapping(const char* name, void*& data, size_t size, void*& handle)
{
    auto mapping = std::make_unique<SharedMapping>(SharedMapping{ObjectName(name), size, true});
    const std::string& objectName = mapping->name;
    bool created = true;
    int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = shm_open(objectName.c_str(), O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return eFMEndOfFile;
    if (created) {
        // A fresh object grows with zeros.
        if (ftruncate(fd, off_t(size)) != 0) {
            close(fd);
            shm_unlink(objectName.c_str());
            return eFMEndOfFile;
        }
    } else {
        struct stat info {};
        // Mapping past the end of a smaller object would fault on first touch.
        if (fstat(fd, &info) != 0 || size_t(info.st_size) < size) {
            close(fd);
            return eMemAddressSpaceError;
        }
    }
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd); // the mapping keeps the object alive
    if (view == MAP_FAILED) {
        if (created)
            shm_unlink(objectName.c_str());
        return created ? eFMEndOfFile : eMemAddressSpaceError;
    }
    mapping->created = created;
    data = view;
    handle = mapping.release();
    return eNoErr;
}

} // namespace

int ZCSharedMem::openSharedMem(const char* name, void*& data, size_t size, void*& handle)
{
    data = nullptr;
    handle = nullptr;
    if (name == nullptr || *name == '\0' || size == 0)
        return eFMEndOfFile;
    return Detail::NoThrowCode([&] { return OpenMapping(name, data, size, handle); });
}

int ZCSharedMem::closeSharedMem(const char*, void*& data, int, size_t, void*& handle)
{
    if (handle != nullptr) {
        auto* mapping = static_cast<SharedMapping*>(handle);
        if (data != nullptr)
            munmap(data, mapping->size);
        if (mapping->created)
            shm_unlink(mapping->name.c_str());
        delete mapping;
    }
    data = nullptr;
    handle = nullptr;
    return eNoErr;
}

TOLVA_END_NAMESPACE
