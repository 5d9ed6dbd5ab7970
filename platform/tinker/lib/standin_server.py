"""The job server of one work folder: holds what every program of the
stand-in needs (Python with numpy and OpenMM imported, the force field and
the installation's parameter file read) and runs each program handed to it
(standin_client.py) in a process forked from that state.

    standin_server.py SOCKET OWNER_PID

It is started in the work folder by the first program run there, in a session
of its own, and ends
1. when the process that started that program (OWNER_PID, the refinement) ends,
2. when the work folder is removed or its socket is taken by another server,
3. after IDLE_SECONDS without a program.
Each request gets a worker forked from the server (a process group of its
own): the worker takes the client's working folder, standard streams,
environment and umask, runs the program as the command line would and exits
with its status, which the server sends back. A client that goes away (its
time limit) takes its worker with it: the server kills it.
Only processes of the same user are served; a request is data only (program
name, arguments, environment), never a command line.
"""

import gc
import os
import select
import signal
import socket
import sys
import time

PROGRAMS = ("pdbxyz", "xyzpdb", "minimize", "dynamic")
PROTOCOL = b"standin-1"
IDLE_SECONDS = 20.0
POLL_SECONDS = 0.5
FIRST_WAIT = 0.5
MAX_REQUEST = 1 << 20
LIB = os.path.dirname(os.path.realpath(__file__))


def listen(path):
    """The listening socket, or None when another server already answers there."""
    for _ in range(2):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.bind(path)
            s.listen(16)
            return s
        except OSError:
            s.close()
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect(path)
            return None  # a live server: it serves this folder
        except OSError:
            try:
                os.unlink(path)  # stale
            except OSError:
                pass
        finally:
            probe.close()
    return None


def preload_files():
    """What pdbxyz and xyzpdb need: the stand-in's modules and the parameter
    file. The forked workers inherit it."""
    import programs  # noqa: F401
    import tinker_io
    tinker_io.read_parameters(os.path.join(LIB, "..", "params", "amber99.prm"))


def preload_mechanics():
    """What minimize and dynamic need besides: numpy, OpenMM and the force field."""
    # Forked workers must not inherit BLAS threads; the stand-in's numpy work
    # is small vector arithmetic.
    os.environ["OPENBLAS_NUM_THREADS"] = "1"
    import mechanics
    mm, app = mechanics.import_openmm()
    mechanics.force_field(app)
    mm.Platform.getPlatformByName("CPU")


def parse_request(body):
    words = body.split(b"\0")
    if len(words) < 5 or words[0] != PROTOCOL:
        return None
    program = words[1].decode("ascii", "replace")
    if program not in PROGRAMS:
        return None
    try:
        mask = int(words[2])
        nargs = int(words[3])
        args = [os.fsdecode(w) for w in words[4:4 + nargs]]
        nenv = int(words[4 + nargs])
        env = words[5 + nargs:]
    except (ValueError, IndexError):
        return None
    if len(args) != nargs or len(env) != nenv or not 0 <= mask <= 0o777:
        return None
    environment = {}
    for item in env:
        k, eq, v = item.partition(b"=")
        if not eq:
            return None
        environment[os.fsdecode(k)] = os.fsdecode(v)
    return program, mask, args, environment


def receive(conn):
    """(request, [cwd, stdin, stdout, stderr]) of a connection, or None."""
    fd_bytes = socket.CMSG_SPACE(4 * 4)
    data, ancillary, _, _ = conn.recvmsg(65536, fd_bytes)
    fds = []
    for level, kind, payload in ancillary:
        if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
            fds += [int.from_bytes(payload[i:i + 4], sys.byteorder, signed=True)
                    for i in range(0, len(payload) - len(payload) % 4, 4)]
    if len(fds) != 4 or len(data) < 4:
        for fd in fds:
            os.close(fd)
        return None
    size = int.from_bytes(data[:4], "little")
    body = data[4:]
    while len(body) < size <= MAX_REQUEST:
        chunk = conn.recv(size - len(body))
        if not chunk:
            break
        body += chunk
    request = parse_request(body) if len(body) == size else None
    if request is None:
        for fd in fds:
            os.close(fd)
        return None
    return request, fds


def work(request, fds, conn):
    """The worker: runs the program as its client would have and sends the
    client its exit status; never returns."""
    program, mask, args, environment = request
    code = 1
    try:
        os.fchdir(fds[0])
        for target, fd in enumerate(fds[1:]):
            os.dup2(fd, target)
        for fd in fds:
            os.close(fd)
        os.umask(mask)
        os.environ.clear()
        os.environ.update(environment)
        sys.argv = [program] + args
        signal.signal(signal.SIGINT, signal.default_int_handler)
        import programs
        try:
            programs.run(program, getattr(programs, program), args)
        except SystemExit as e:
            code = e.code if isinstance(e.code, int) else (0 if e.code is None else 1)
    finally:
        try:
            sys.stdout.flush()
            sys.stderr.flush()
            conn.sendall(b"exit" + code.to_bytes(4, "little", signed=True))
        finally:
            os._exit(code)


def start(conn, listening):
    """Reads the request of a new connection and forks its worker: (worker
    pid, its pidfd), or None after a refusal."""
    conn.settimeout(5.0)
    try:
        got = receive(conn)
    except OSError:
        return None
    if got is None:
        try:
            conn.sendall(b"rej " + (0).to_bytes(4, "little"))
        except OSError:
            pass
        return None
    # The worker's collections then leave the server's objects alone: their
    # pages stay shared instead of being copied.
    gc.freeze()
    worker = os.fork()
    if worker == 0:
        os.setpgid(0, 0)
        listening.close()
        work(got[0], got[1], conn)
    try:
        os.setpgid(worker, worker)  # as the worker does, before any kill of its group
    except OSError:
        pass
    for fd in got[1]:
        os.close(fd)
    return worker, os.pidfd_open(worker)


def finish(conn, worker):
    """Reaps the worker; one killed by a signal could not tell its client."""
    status = os.waitpid(worker, 0)[1]
    if os.WIFSIGNALED(status):
        try:
            conn.sendall(b"sig " + os.WTERMSIG(status).to_bytes(4, "little", signed=True))
        except OSError:
            pass


def same_uid(conn):
    creds = conn.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12)
    return int.from_bytes(creds[4:8], sys.byteorder) == os.geteuid()


def serve(path, owner):
    folder = os.open(".", os.O_RDONLY | os.O_DIRECTORY)
    os.chdir("/")
    s = listen(path)
    if s is None:
        return
    mine = os.stat(path).st_ino
    try:
        watch = [os.pidfd_open(owner)]
    except OSError:
        return  # the refinement has ended already
    # The first program of a job converts its PDB file while the server goes
    # on to read the force field for the next.
    pending = [preload_files, preload_mechanics]
    running = {}  # connection -> (worker, pidfd)
    last = started = time.monotonic()
    try:
        while True:
            waits = [s] + watch + list(running) + [fd for _, fd in running.values()]
            # The program that started the server comes first.
            soon = FIRST_WAIT - (time.monotonic() - started) if last == started else 0
            ready = select.select(waits, [], [], max(soon, 0) if pending else POLL_SECONDS)[0]
            if pending and not ready:
                try:
                    pending.pop(0)()
                except Exception:
                    pending.clear()  # the workers meet the same fault and report it
                continue
            if watch[0] in ready or os.fstat(folder).st_nlink == 0:
                return
            try:
                if os.stat(path).st_ino != mine:
                    return
            except OSError:
                return
            for conn, (worker, ended) in list(running.items()):
                if ended in ready:
                    finish(conn, worker)
                elif conn in ready and not conn.recv(1):
                    # The client is gone (or has its reply): its worker goes too.
                    os.killpg(worker, signal.SIGKILL)
                    os.waitpid(worker, 0)
                else:
                    continue
                os.close(ended)
                conn.close()
                del running[conn]
                last = time.monotonic()
            if s in ready:
                conn = s.accept()[0]
                job = start(conn, s) if same_uid(conn) else None
                if job is None:
                    conn.close()
                else:
                    conn.settimeout(None)
                    running[conn] = job
                last = time.monotonic()
            elif not running and time.monotonic() - last > IDLE_SECONDS:
                return
    finally:
        for conn, (worker, _) in running.items():
            try:
                os.killpg(worker, signal.SIGKILL)
            except OSError:
                pass
        try:
            if os.stat(path).st_ino == mine:
                os.unlink(path)
        except OSError:
            pass


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.path.insert(0, LIB)
    import standin_client
    standin_client.cache_bytecode()
    if len(sys.argv) == 3:
        serve(sys.argv[1], int(sys.argv[2]))
