"""Start of every program of the stand-in: hand the run to the job server of
the current folder, or run it here.

The programs of one refinement job (and of every job in one work folder) need
the same imports, force field and parameter file; a server per folder holds
them once (standin_server.py), and each program only sends it its arguments,
environment, working folder and standard streams. The server is used only in
a folder private to the user (mode 0700, as the refinement work folders are
made); its socket lies in a folder private to the user too. Whenever no
server can be had the program runs in this process, as before.

This module is imported before site (python3 -S): it uses only built-in
modules so that a program that hands its run over starts in a few
milliseconds.
"""

import _socket
import os
import sys

PROTOCOL = b"standin-1"
# Seconds a new server may take to open its socket.
START_WAIT = 5.0


def _private_dir(path, make):
    """True when `path` is a real folder of ours that only we can enter."""
    try:
        if make:
            try:
                os.mkdir(path, 0o700)
            except FileExistsError:
                pass
        st = os.lstat(path)
    except OSError:
        return False
    return (st.st_mode & 0o170000) == 0o040000 and st.st_uid == os.geteuid() \
        and (st.st_mode & 0o077) == 0


def socket_dir():
    """The user's private folder of server sockets, or None."""
    runtime = os.environ.get("XDG_RUNTIME_DIR", "")
    if runtime and os.path.isabs(runtime) and _private_dir(runtime, False):
        path = os.path.join(runtime, "strandweave-tinker")
    else:
        path = "/tmp/strandweave-tinker-%d" % os.geteuid()
    return path if _private_dir(path, True) else None


def cache_bytecode():
    """Compiled modules are kept in the user's private folder (not beside the
    sources of the installation): compiling them anew costs a program about
    80 ms."""
    base = socket_dir()
    if base is not None:
        sys.pycache_prefix = os.path.join(base, "pycache")
        sys.dont_write_bytecode = False


def socket_path(folder_stat):
    base = socket_dir()
    if base is None:
        return None
    return os.path.join(base, "%x-%x.sock" % (folder_stat.st_dev, folder_stat.st_ino))


def _connect(path):
    s = _socket.socket(_socket.AF_UNIX, _socket.SOCK_STREAM)
    try:
        s.connect(path)
    except OSError:
        s.close()
        return None
    return s


def _start_server(path, lib):
    """Starts the server of this folder in a session of its own (the time
    limit of one program must not end it); it lives while the program's
    caller does."""
    owner = os.getppid()
    pid = os.fork()
    if pid == 0:
        try:
            os.setsid()
            null = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(null, fd)
            os.execv(sys.executable, [sys.executable, os.path.join(lib, "standin_server.py"),
                                      path, str(owner)])
        finally:
            os._exit(127)
    return pid


def _encode(program, args):
    mask = os.umask(0)
    os.umask(mask)
    words = [PROTOCOL, program.encode(), str(mask).encode(), str(len(args)).encode()]
    words += [os.fsencode(a) for a in args]
    env = [os.fsencode(k) + b"=" + os.fsencode(v) for k, v in os.environ.items()]
    words += [str(len(env)).encode()] + env
    for w in words:
        if b"\0" in w:
            return None
    body = b"\0".join(words)
    return len(body).to_bytes(4, "little") + body


def _receive(s, n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


# Programs that the server runs; the file conversions need no more than the
# stand-in's own modules, which load faster than a fork of the server.
SERVED = ("minimize", "dynamic")


def _folder_socket():
    """The server socket of the current folder, or None when the folder is
    not private to the user."""
    try:
        here = os.stat(".")
    except OSError:
        return None
    if (here.st_mode & 0o077) != 0 or here.st_uid != os.geteuid():
        return None
    path = socket_path(here)
    return path if path is not None and len(path) <= 100 else None


def _server(path, lib, wait):
    """A connection to the folder's server, started when there is none;
    without `wait` a new server is only started (None is returned)."""
    s = _connect(path)
    if s is not None:
        return s
    try:
        os.unlink(path)  # a socket that answers nobody is stale
    except OSError:
        pass
    server = _start_server(path, lib)
    if not wait:
        return None
    import time
    end = time.monotonic() + START_WAIT
    while s is None and time.monotonic() < end:
        time.sleep(0.005)
        s = _connect(path)
        if s is None:
            try:
                if os.waitpid(server, os.WNOHANG)[0] == server:
                    return None  # it could not start
            except ChildProcessError:
                pass
    return s


def served(program, args, lib):
    """Runs the program through the folder's server. Returns its exit status,
    or None when no server can take it (nothing has run then)."""
    path = _folder_socket()
    request = _encode(program, args) if path else None
    if request is None:
        return None
    s = _server(path, lib, True)
    if s is None:
        return None
    try:
        uid = int.from_bytes(s.getsockopt(_socket.SOL_SOCKET, _socket.SO_PEERCRED, 12)[4:8],
                             sys.byteorder)
        if uid != os.geteuid():
            return None
        cwd = os.open(".", os.O_RDONLY | os.O_DIRECTORY)
        try:
            fds = b"".join(fd.to_bytes(4, sys.byteorder, signed=True) for fd in (cwd, 0, 1, 2))
            sys.stdout.flush()
            sys.stderr.flush()
            s.sendmsg([request], [(_socket.SOL_SOCKET, _socket.SCM_RIGHTS, fds)])
        except OSError:
            return None
        finally:
            os.close(cwd)
        # From here on the program runs in the server: its end is ours.
        reply = _receive(s, 8)
    finally:
        s.close()
    if reply is None:
        sys.stderr.write("%s: the stand-in's job server ended during the run\n" % program)
        return 1
    kind, value = reply[:4], int.from_bytes(reply[4:], "little", signed=True)
    if kind == b"rej ":
        return None  # the server did not take it: nothing has run
    if kind == b"sig ":
        import signal
        signal.signal(value, signal.SIG_DFL)
        os.kill(os.getpid(), value)
        return 128 + value
    return value


def main(program):
    """The program's whole run: through the server when one can be had."""
    lib = os.path.dirname(os.path.realpath(__file__))
    args = sys.argv[1:]
    cache_bytecode()
    code = None
    try:
        if program in SERVED:
            code = served(program, args, lib)
        else:
            # The job's minimisation comes next: its server may start now.
            path = _folder_socket()
            s = _server(path, lib, False) if path is not None else None
            if s is not None:
                s.close()
    except OSError:
        code = None
    if code is None:
        if program in SERVED:
            import site
            site.main()  # numpy and OpenMM
        import programs
        programs.run(program, getattr(programs, program), args)
    sys.exit(code)
