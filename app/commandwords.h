#pragma once

// What both programs need of the platform's command line and standard streams. Windows hands
// argv over in the ANSI code page, which cannot hold every file name, and writes "\n" to
// standard output as "\r\n" (a CR LF text as CR CR LF); its wide command line and binary
// streams keep both as they are on Linux.

#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <cstdio>

// windows.h first: shellapi.h builds on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace qeb {

// The words of the command line, the program's own name first: UTF-8 on Windows, the bytes as
// given elsewhere.
inline std::vector<std::string> commandWords(int argc, char **argv)
{
#ifdef _WIN32
    int count = 0;
    if (LPWSTR *words = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i) {
            const int size =
                ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
            std::string word(size > 1 ? std::size_t(size - 1) : 0, '\0');
            if (size > 1)
                ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, word.data(), size, nullptr,
                                      nullptr);
            result.push_back(std::move(word));
        }
        ::LocalFree(words);
        return result;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

// Standard output and error as written, byte for byte.
inline void useBinaryStandardStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

} // namespace qeb
