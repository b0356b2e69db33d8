// What the system tells about a program's processes and their TCP
// connections (read from /proc), for tests that check which process talks
// to which without asking the program.
#ifndef TESTS_KINETROPE_E2E_PROCESSLINKS_H
#define TESTS_KINETROPE_E2E_PROCESSLINKS_H

#include <sys/types.h>

#include <vector>

//! One TCP socket a process holds.
struct TcpLink {
    int localPort = 0;
    int remotePort = 0;
    bool listening = false;
    bool established = false;
};

//! The processes whose parent is pid, zombies among them.
std::vector<pid_t> childrenOf(pid_t pid);
//! Whether pid runs: it exists and has not ended (a zombie has).
bool processAlive(pid_t pid);
//! How a process that ended but is not reaped yet (a zombie) ended: its
//! exit status, 128 + the signal that killed it, or -1 while it runs.
int exitStatusOf(pid_t pid);
//! The IPv4 TCP sockets pid holds open.
std::vector<TcpLink> tcpLinksOf(pid_t pid);
//! Whether pid listens on port.
bool listensOn(pid_t pid, int port);
//! A TCP port nobody listens on now.
int freeTcpPort();

#endif
