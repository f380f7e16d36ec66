#!/usr/bin/env python3
"""The browser's frame against the desktop's, on the same level, measured side by side.

    tools/web/frame_budget.py BUILD_WEB_DIR DESKTOP_GAME_DIR [--runs N] [--seconds S]
                              [--display :N] [--level N]

Each run plays the same level, standing still with nothing pressed, for S seconds (the work
kept constant: the level's first frames after its start, the same board, the same 30 frames
a second), once in the desktop build under a virtual X server and once in the browser
build in headless Chromium; the order alternates from run to run, so that the machine's
load falls on both alike. Measured:

- desktop: the CPU time of the game's process (user and system, from /proc), per frame at
  30 frames a second;
- browser: the CPU time of the page's renderer process (all its threads: the game, the
  canvas, the page's compositing), per frame the game reports it ran; and the time the
  game's frames took inside the page (the game's own count, its code and its canvas update).

DESKTOP_GAME_DIR is a staged game of a Release build (build-rel/game, say): a sanitised test
build is several times slower than a player's. Prints every run and the medians, and the
ratio browser / desktop of the CPU time per frame.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402

HZ = os.sysconf('SC_CLK_TCK')


def cpu_seconds(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ


def children(pid):
    """Every process below pid, from each process's parent in /proc."""
    parents = {}
    for name in os.listdir('/proc'):
        if name.isdigit():
            try:
                with open('/proc/%s/stat' % name) as f:
                    parents[int(name)] = int(f.read().rsplit(')', 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                pass
    found, wanted = [], {pid}
    while wanted:
        below = [p for p, parent in parents.items() if parent in wanted]
        found.extend(below)
        wanted = set(below)
    return found


def command_line(pid):
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as f:
            return f.read().replace(b'\0', b' ').decode(errors='replace')
    except OSError:
        return ''


def desktop_run(game_dir, level, seconds, display):
    home = tempfile.mkdtemp(prefix='botfield-frame-')
    work = os.path.join(home, 'game')
    # A copy of the data without progress, settings or previews, as a first start.
    shutil.copytree(os.path.join(game_dir, 'data'), os.path.join(work, 'data'), symlinks=True)
    for name in ('s.dat', 'c.dat', 'cf.dat', 'window.cfg'):
        path = os.path.join(work, 'data', name)
        if os.path.exists(path):
            os.remove(path)
    env = dict(os.environ, HOME=home, DISPLAY=display, SDL_AUDIODRIVER='dummy',
               XDG_DATA_HOME=os.path.join(home, 'share'))
    game = subprocess.Popen([os.path.join(os.path.abspath(game_dir), 'botfield'), '--windowed',
                             '--data', os.path.join(work, 'data'), '--level', str(level)],
                            cwd=work, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    try:
        # Start-up ends with "Works"; the level's start (its zoom) follows.
        for line in game.stdout:
            if line.startswith('Works'):
                break
        time.sleep(4)
        a, t0 = cpu_seconds(game.pid), time.monotonic()
        time.sleep(seconds)
        b, t1 = cpu_seconds(game.pid), time.monotonic()
        frames = (t1 - t0) * 30
        return {'cpu_ms': 1000 * (b - a) / frames, 'frames': frames}
    finally:
        game.kill()
        game.wait()
        shutil.rmtree(home, ignore_errors=True)


def browser_run(folder, seconds):
    server = browser_test.serve(folder)
    url = 'http://127.0.0.1:%d/index.html' % server.server_address[1]
    profile = tempfile.mkdtemp(prefix='botfield-frame-web-')
    driver = browser_test.start_browser(profile)
    try:
        page = browser_test.Page(driver, url)
        driver.get(url)
        page.wait('the click to start', lambda: page.js(
            "return window.botfieldPage && window.botfieldPage.readyAt > 0;"))
        driver.find_element('id', 'start-button').click()
        page.wait_screen(browser_test.MENU)
        page.click_game(512, 185)
        page.wait_screen(browser_test.SET_CHOOSER)
        time.sleep(0.3)
        page.click_game(300, 146)
        page.wait_screen(browser_test.SELECTOR)
        time.sleep(0.3)
        page.click_game(677, 702)
        page.wait_screen(browser_test.PLAYING)
        time.sleep(2)
        # The page's renderer: the chromium process that holds the page's frames.
        renderers = [p for p in children(driver.service.process.pid)
                     if '--type=renderer' in command_line(p) and
                     '--extension-process' not in command_line(p)]
        before = page.state()
        a = sum(cpu_seconds(p) for p in renderers)
        time.sleep(seconds)
        b = sum(cpu_seconds(p) for p in renderers)
        after = page.state()
        frames = after['playFrames'] - before['playFrames']
        return {'cpu_ms': 1000 * (b - a) / max(1, frames), 'frames': frames,
                'game_ms': (after['playMs'] - before['playMs']) / max(1, frames),
                'renderers': len(renderers)}
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('folder')
    parser.add_argument('desktop')
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--seconds', type=float, default=10)
    parser.add_argument('--display', default=os.environ.get('DISPLAY', ':84'))
    parser.add_argument('--level', type=int, default=1)
    args = parser.parse_args()
    if args.level != 1:
        # The page is walked there by its clicks, which open level 1.
        parser.error('the browser side plays level 1 only')
    folder = os.path.abspath(args.folder)
    ratios, desktops, browsers, games = [], [], [], []
    for run in range(args.runs):
        order = ('desktop', 'browser') if run % 2 == 0 else ('browser', 'desktop')
        result = {}
        for side in order:
            if side == 'desktop':
                result[side] = desktop_run(args.desktop, args.level, args.seconds, args.display)
            else:
                result[side] = browser_run(folder, args.seconds)
        d, w = result['desktop'], result['browser']
        ratio = w['cpu_ms'] / d['cpu_ms']
        ratios.append(ratio)
        desktops.append(d['cpu_ms'])
        browsers.append(w['cpu_ms'])
        games.append(w['game_ms'])
        print('run %d: desktop %.2f ms CPU a frame (%.0f frames); browser %.2f ms CPU a frame '
              '(renderer, %d frames), %.2f ms in the game\'s frame; ratio %.2f'
              % (run + 1, d['cpu_ms'], d['frames'], w['cpu_ms'], w['frames'], w['game_ms'],
                 ratio), flush=True)
    print('median of %d runs of %.0f s on level %d: desktop %.2f ms, browser %.2f ms CPU a '
          'frame (%.2f ms in the game\'s frame), ratio %.2f (%.2f to %.2f)'
          % (args.runs, args.seconds, args.level, statistics.median(desktops),
             statistics.median(browsers), statistics.median(games), statistics.median(ratios),
             min(ratios), max(ratios)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
