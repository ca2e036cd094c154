// learnflag.com, beside learnflag.exe: learnflag's command line from cmd
// and PowerShell. learnflag.exe is a program with windows, which a console
// neither waits for nor gives its streams; typed as "learnflag", cmd and
// PowerShell start this console program first (.COM comes before .EXE),
// which runs learnflag.exe with the same arguments and the console's
// streams, waits for it and ends with its exit status. The Start menu
// starts learnflag.exe itself, without a console window.

#include <windows.h>

#include <string>

namespace {

// The command line after the program's own name.
const wchar_t* arguments(const wchar_t* line) {
    bool quoted = false;
    for (; *line; ++line) {
        if (*line == L'"')
            quoted = !quoted;
        else if (!quoted && (*line == L' ' || *line == L'\t'))
            break;
    }
    return line;
}

// Runs `program` with this one's arguments and streams; its exit status.
int run(const std::wstring& program) {
    std::wstring command = L"\"" + program + L"\"" + arguments(GetCommandLineW());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        const std::wstring message = L"learnflag: nie udało się uruchomić " + program + L"\n";
        std::string bytes(message.size() * 4, '\0');
        bytes.resize(WideCharToMultiByte(CP_ACP, 0, message.data(), int(message.size()),
                                         bytes.data(), int(bytes.size()), nullptr, nullptr));
        DWORD written = 0;
        WriteFile(startup.hStdError, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return int(status);
}

} // namespace

int main() {
    std::wstring program(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    if (length == 0 || length >= program.size())
        return 1;
    program.resize(length);
    program = program.substr(0, program.rfind(L'.')) + L".exe";

    // learnflag writes its lines in the system's code page (Windows-1250
    // for Polish), the console shows its own (852): the console's, for the
    // run, is the system's.
    const UINT consolePage = GetConsoleOutputCP();
    if (consolePage != 0)
        SetConsoleOutputCP(GetACP());
    const int status = run(program);
    if (consolePage != 0)
        SetConsoleOutputCP(consolePage);
    return status;
}
