/* The far end of a serial line for tests that run under Wine. A native program:
 * it makes a pseudo-terminal pair, points the Wine prefix's DOS device at the
 * slave end, and copies everything written there into a file, as a cutter
 * would receive it.
 *
 *   ptyrelay DEVICE OUT [--rate BYTES_PER_SECOND] [--answer BYTES_PER_SECOND]
 *
 * DEVICE is a name in $WINEPREFIX/dosdevices ("com1", "lpt2"). OUT gets the
 * bytes; OUT.ready appears once the device can be opened, and the relay ends
 * when OUT.stop appears (or after ten minutes), leaving OUT.done with the
 * number of answer bytes the far end took, and the DOS device removed.
 * --rate reads no faster than a line of that many bytes per second would
 * carry; --answer keeps sending bytes back, as a chatty device does. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static double now_seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static int exists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

static void write_text_file(const char* path, const char* text)
{
    char temp[4200];
    snprintf(temp, sizeof temp, "%s.part", path);
    FILE* f = fopen(temp, "w");
    if (!f)
        return;
    fputs(text, f);
    fclose(f);
    rename(temp, path);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: ptyrelay DEVICE OUT [--rate N] [--answer N]\n");
        return 2;
    }
    double rate = 0, answer = 0;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--rate"))
            rate = atof(argv[i + 1]);
        else if (!strcmp(argv[i], "--answer"))
            answer = atof(argv[i + 1]);
    }
    const char* prefix = getenv("WINEPREFIX");
    if (!prefix) {
        fprintf(stderr, "ptyrelay: WINEPREFIX is not set\n");
        return 1;
    }
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) || unlockpt(master)) {
        perror("ptyrelay: pseudo-terminal");
        return 1;
    }
    const char* slave_name = ptsname(master);
    /* Held open so that the master never reads end-of-file between two
     * openings of the port on the Windows side. */
    int slave = open(slave_name, O_RDWR | O_NOCTTY);
    struct termios raw;
    if (slave < 0 || tcgetattr(slave, &raw)) {
        perror("ptyrelay: slave");
        return 1;
    }
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);

    char link_path[4096], stop_path[4200], ready_path[4200], done_path[4200];
    snprintf(link_path, sizeof link_path, "%s/dosdevices/%s", prefix, argv[1]);
    snprintf(stop_path, sizeof stop_path, "%s.stop", argv[2]);
    snprintf(ready_path, sizeof ready_path, "%s.ready", argv[2]);
    snprintf(done_path, sizeof done_path, "%s.done", argv[2]);
    FILE* out = fopen(argv[2], "wb");
    if (!out) {
        perror("ptyrelay: output");
        return 1;
    }
    unlink(link_path);
    if (symlink(slave_name, link_path)) {
        perror("ptyrelay: dosdevices link");
        return 1;
    }
    write_text_file(ready_path, slave_name);

    static char buffer[65536];
    static char chatter[16384];
    memset(chatter, 'a', sizeof chatter);
    long long answered = 0;
    double start = now_seconds(), taken = 0, last_answer = start;
    while (!exists(stop_path) && now_seconds() - start < 600) {
        struct pollfd p = {master, POLLIN, 0};
        poll(&p, 1, 10);
        double t = now_seconds();
        size_t room = sizeof buffer;
        if (rate > 0) {
            /* A line has no store of unused time: at most a twentieth of a
             * second's bytes at once. */
            double allowed = rate * (t - start) - taken;
            if (allowed > rate / 20) {
                taken += allowed - rate / 20;
                allowed = rate / 20;
            }
            room = allowed < 1 ? 0 : allowed < room ? (size_t)allowed : room;
        }
        if (room > 0) {
            ssize_t n = read(master, buffer, room);
            if (n > 0) {
                fwrite(buffer, 1, (size_t)n, out);
                fflush(out);
                taken += n;
            }
        }
        if (answer > 0) {
            size_t due = (size_t)(answer * (t - last_answer));
            if (due > sizeof chatter)
                due = sizeof chatter;
            if (due > 0) {
                ssize_t n = write(master, chatter, due);
                if (n > 0)
                    answered += n;
                last_answer = t;
            }
        }
    }
    fclose(out);
    unlink(link_path);
    close(slave);
    char done[64];
    snprintf(done, sizeof done, "%lld\n", answered);
    write_text_file(done_path, done);
    return 0;
}
