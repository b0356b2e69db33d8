/*
 * Answers questions about other processes and their TCP sockets from Linux's /proc. Each call
 * reads the current state afresh and keeps nothing, so a caller waiting for a change has to ask
 * again. One reader of the stat line serves parentage, liveness and exit status. Links come from
 * joining two sources: the socket inodes among a process's descriptors and the kernel's TCP table.
 * A process that has gone gives an empty or negative answer, not an error.
 */
#include "ProcessLinks.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The fields of /proc/PID/stat after the name, from the state on; the name
// in parentheses may hold anything, so they count from its end.
std::vector<std::string> statFields(pid_t pid)
{
    std::vector<std::string> fields;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return fields;
    // For "42 (a) b) S 7" the last parenthesis is the one after b, so field 0 is S, the state, and
    // field 1 is 7, the parent.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) return fields;
    std::istringstream rest(line.substr(close + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

bool readStat(pid_t pid, char* state, pid_t* parent)
{
    std::vector<std::string> fields = statFields(pid);
    if (fields.size() < 2) return false;
    *state = fields[0][0];
    *parent = static_cast<pid_t>(std::strtol(fields[1].c_str(), nullptr, 10));
    return true;
}

std::set<unsigned long> socketInodesOf(pid_t pid)
{
    std::set<unsigned long> inodes;
    std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(dir.c_str());
    if (!d) return inodes;
    while (dirent* e = readdir(d)) {
        char target[64] = {};
        std::string link = dir + "/" + e->d_name;
        // readlink writes no terminator; the zeroed buffer and the byte held back keep target a
        // string for sscanf.
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        unsigned long inode = 0;
        // A descriptor linked to "socket:[12345]" adds 12345; files and pipes do not fit the
        // pattern.
        if (n > 0 && std::sscanf(target, "socket:[%lu]", &inode) == 1) inodes.insert(inode);
    }
    closedir(d);
    return inodes;
}

// The port is hexadecimal: "0100007F:1F90" gives 8080. Without a colon the answer is 0.
int portOf(const std::string& address)
{
    std::size_t colon = address.find(':');
    return colon == std::string::npos
               ? 0
               : static_cast<int>(std::strtol(address.c_str() + colon + 1, nullptr, 16));
}

}  // namespace

std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    DIR* d = opendir("/proc");
    if (!d) return children;
    while (dirent* e = readdir(d)) {
        char* end = nullptr;
        long candidate = std::strtol(e->d_name, &end, 10);
        char state = 0;
        pid_t parent = 0;
        // Only entries that are numbers to the end are processes. One that exits during the
        // listing fails in readStat and is left out.
        if (*end == '\0' && candidate > 0 &&
            readStat(static_cast<pid_t>(candidate), &state, &parent) && parent == pid) {
            children.push_back(static_cast<pid_t>(candidate));
        }
    }
    closedir(d);
    return children;
}

// A zombie has ended and only waits to be reaped by its parent, so it counts as not alive.
bool processAlive(pid_t pid)
{
    char state = 0;
    pid_t parent = 0;
    return readStat(pid, &state, &parent) && state != 'Z' && state != 'X';
}

int exitStatusOf(pid_t pid)
{
    // The last field (the 52nd of the line) is the status as waitpid reports it.
    std::vector<std::string> fields = statFields(pid);
    // The state is the line's third field, so the 52nd is the 50th here. Only a zombie has a final
    // status to read; a running or vanished process gives -1.
    if (fields.size() < 50 || fields[0] != "Z") return -1;
    int status = static_cast<int>(std::strtol(fields.back().c_str(), nullptr, 10));
    // A status of 256 is exit code 1; a status of 9, death by signal 9, becomes 137 as in a shell.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<TcpLink> tcpLinksOf(pid_t pid)
{
    std::vector<TcpLink> links;
    std::set<unsigned long> inodes = socketInodesOf(pid);
    std::ifstream table("/proc/" + std::to_string(pid) + "/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        // The table lists the sockets of the whole network namespace, so the inode decides which
        // are this process's. A line too short to reach the inode is skipped too.
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
              timeout >> inode) ||
            !inodes.count(inode)) {
            continue;
        }
        TcpLink link;
        link.localPort = portOf(local);
        link.remotePort = portOf(remote);
        // The state is a hexadecimal code: 01 is established, 0A listening.
        link.established = state == "01";
        link.listening = state == "0A";
        links.push_back(link);
    }
    return links;
}

bool listensOn(pid_t pid, int port)
{
    for (const TcpLink& link : tcpLinksOf(pid)) {
        if (link.listening && link.localPort == port) return true;
    }
    return false;
}

int freeTcpPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t size = sizeof address;
    int port = 0;
    // The port in address is still 0, which lets the kernel pick a free one; getsockname then
    // tells which. If either call fails the answer stays 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    // Closed before returning, so that the caller's program can bind the port itself.
    close(fd);
    return port;
}
