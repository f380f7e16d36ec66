#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, as a player would, and checks what it shows.

    tools/web/browser_test.py BUILD_WEB_DIR [--screenshots DIR] [--measure]

Serves BUILD_WEB_DIR on the loopback address, opens the page, clicks "click to start",
waits for the menu, clicks Play, the first set in the set chooser and the selector's Play,
walks level 1 with the arrow keys to the win banner, reloads the page and finds level 1 completed in the selector: progress
kept in the browser's storage across a reload. Each step is judged on screenshots of the
canvas (pixels compared with the game's own pictures and with the step before), and on
what the game reports of itself. With --screenshots the menu and level-1 pictures are saved
there. With --measure it also prints the page's budgets: its size compressed, the time to
the menu, and the time a frame takes.
"""
import argparse
import functools
import gzip
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import WebDriverException

SCREEN_W, SCREEN_H = 1024, 768
PLAYER_FOLDER = '/home/web_user/.local/share/botfield'
# Screen ids as the game numbers them (TScreenId).
MENU, SELECTOR, LEVEL_START, PLAYING, SET_CHOOSER = 1, 4, 5, 6, 10


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                             '.data': 'application/octet-stream'})

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for flag in ('--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--disable-background-timer-throttling',
                 '--disable-renderer-backgrounding', '--window-size=1024,800',
                 '--user-data-dir=' + profile):
        options.add_argument(flag)
    # Chromium refuses to start its sandbox as root; a player's run is never root.
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver_path = shutil.which('chromedriver') or '/usr/bin/chromedriver'
    return webdriver.Chrome(service=Service(driver_path), options=options)


class Page:
    def __init__(self, driver, url):
        self.driver = driver
        self.url = url
        self.logged = []

    def console(self):
        """Every console entry of the page so far (the driver hands each out only once)."""
        self.logged.extend(self.driver.get_log('browser'))
        return self.logged

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        text = self.js("return (window.Module && Module._botfield_state) ? "
                       "UTF8ToString(Module._botfield_state()) : null;"
                       .replace('UTF8ToString', 'Module.UTF8ToString'))
        return json.loads(text) if text else None

    def wait(self, what, test, seconds=30.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            failed = self.js("return window.botfieldPage ? window.botfieldPage.failed : '';")
            if failed:
                raise AssertionError('the page says: ' + failed)
            self.check_errors()
            value = test()
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError('timed out waiting for ' + what + '; game state ' +
                             json.dumps(self.state()))

    def check_errors(self):
        """Any uncaught error of the page's scripts fails the test, whatever came of it."""
        errors = self.js("return window.botfieldPage ? window.botfieldPage.errors : [];")
        if errors:
            raise AssertionError('the page had an uncaught error: ' + '; '.join(errors))

    def wait_screen(self, screen, seconds=30.0):
        return self.wait('screen %d' % screen,
                         lambda: (self.state() or {}).get('screen') == screen, seconds)

    def canvas(self):
        """The canvas as the player sees it, brought back to the game's 1024x768."""
        png = self.driver.find_element('id', 'canvas').screenshot_as_png
        picture = Image.open(io.BytesIO(png)).convert('RGB')
        if picture.size != (SCREEN_W, SCREEN_H):
            picture = picture.resize((SCREEN_W, SCREEN_H), Image.NEAREST)
        return picture

    def click_game(self, x, y):
        """A click at game pixel (x, y), wherever the page has scaled the canvas to."""
        rect = self.js("var r = document.getElementById('canvas').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")
        element = self.driver.find_element('id', 'canvas')
        ox = (x + 0.5) * rect[2] / SCREEN_W - rect[2] / 2
        oy = (y + 0.5) * rect[3] / SCREEN_H - rect[3] / 2
        ActionChains(self.driver).move_to_element_with_offset(element, int(ox), int(oy)) \
            .pause(0.15).click().perform()

    def touch_game(self, x, y):
        """A finger's tap at game pixel (x, y), as a touch screen sends it."""
        rect = self.js("var r = document.getElementById('canvas').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")
        point = {'x': rect[0] + (x + 0.5) * rect[2] / SCREEN_W,
                 'y': rect[1] + (y + 0.5) * rect[3] / SCREEN_H}
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                    {'type': 'touchStart', 'touchPoints': [point]})
        time.sleep(0.15)
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                    {'type': 'touchEnd', 'touchPoints': []})

    def canvas_mismatches(self):
        """How many of the canvas's pixels differ from the game's own picture."""
        return self.js("""
            var at = Module._botfield_screen();
            if (!at) return -1;
            var game = Module.HEAPU32.subarray(at >> 2, (at >> 2) + 1024 * 768);
            var shown = Module.canvas.getContext('2d').getImageData(0, 0, 1024, 768).data;
            var differ = 0;
            for (var i = 0; i < 1024 * 768; i++) {
                var p = game[i];
                if (shown[4 * i] !== ((p >>> 16) & 255) || shown[4 * i + 1] !== ((p >>> 8) & 255) ||
                    shown[4 * i + 2] !== (p & 255)) differ++;
            }
            return differ;""")

    def connect_pad(self):
        """A gamepad of the browser's standard layout, as the Gamepad API shows one. A
        headless browser has none, so the page's own view of the API is stood in for."""
        self.js("""
            var buttons = [];
            for (var i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
            var pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true,
                       mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0],
                       buttons: buttons};
            window.botfieldTestPad = pad;
            navigator.getGamepads = function () { return [pad]; };
            var connected = new Event('gamepadconnected');
            connected.gamepad = pad;
            window.dispatchEvent(connected);""")

    def press_pad(self, button):
        """The pad's button (its standard number: 0 is A, 13 the pad's down) pressed, let go."""
        for down in (True, False):
            self.js("var b = window.botfieldTestPad.buttons[arguments[0]];"
                    "b.pressed = b.touched = arguments[1]; b.value = arguments[1] ? 1 : 0;"
                    "window.botfieldTestPad.timestamp = performance.now();", button, down)
            time.sleep(0.2)

    def tap(self, key):
        ActionChains(self.driver).key_down(key).pause(0.07).key_up(key).perform()


def difference(a, b, box=None):
    """The share of pixels (of box, or the whole picture) that differ clearly."""
    if box:
        a, b = a.crop(box), b.crop(box)
    pa, pb = a.load(), b.load()
    w, h = a.size
    differ = 0
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            ca, cb = pa[x, y], pb[x, y]
            if abs(ca[0] - cb[0]) + abs(ca[1] - cb[1]) + abs(ca[2] - cb[2]) > 48:
                differ += 1
    return differ / max(1, ((w + 1) // 2) * ((h + 1) // 2))


def banner_edges(picture):
    """How many rows across the board's frame are nearly all the banner's bright green."""
    p = picture.load()
    rows = 0
    for y in range(200, 560):
        green = sum(1 for x in range(0, 768, 4)
                    if p[x, y][1] > 150 and p[x, y][1] > p[x, y][0] + 60 and
                    p[x, y][1] > p[x, y][2] + 30)
        if green >= 0.9 * 192:
            rows += 1
    return rows


def colours(picture, box):
    return len(set(picture.crop(box).getdata()))


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    print('  ok: ' + message)


def page_bytes(folder):
    """The page, its code and its data: as sent, and gzip-compressed as a server would."""
    raw = packed = 0
    for name in ('index.html', 'botfield.js', 'botfield.wasm', 'botfield-data.js',
                 'botfield.data'):
        with open(os.path.join(folder, name), 'rb') as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('folder')
    parser.add_argument('--screenshots')
    parser.add_argument('--measure', action='store_true')
    parser.add_argument('--sim', help='botfield-sim of a desktop build: the replay kept in '
                        'the browser must win level 1 there too')
    parser.add_argument('--data', help="the game's data folder, for its pictures "
                        "(default: the staged copy beside the build)")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    data = args.data or os.path.join(folder, 'game-build', 'data')
    menu_picture = Image.open(os.path.join(data, 'graphics', 'opening.jpg')).convert('RGB')

    server = serve(folder)
    url = 'http://127.0.0.1:%d/index.html' % server.server_address[1]
    profile = tempfile.mkdtemp(prefix='botfield-web-test-')
    driver = start_browser(profile)
    failures = 0
    try:
        page = Page(driver, url)
        print('opening ' + url)
        opened = time.monotonic()
        driver.get(url)
        page.wait('the click to start', lambda: page.js(
            "return window.botfieldPage && window.botfieldPage.readyAt > 0;"))
        ready = time.monotonic()
        driver.find_element('id', 'start-button').click()
        page.wait_screen(MENU)
        at_menu = time.monotonic()
        # At once: the menu is drawn whole in the frame that puts it on top, no fade after.
        menu = page.canvas()
        check(colours(menu, (0, 0, SCREEN_W, SCREEN_H)) > 200,
              'the menu is drawn (%d colours)' % colours(menu, (0, 0, SCREEN_W, SCREEN_H)))
        # The menu's backdrop, where no button or text covers it.
        share = difference(menu, menu_picture, (0, 0, SCREEN_W, 140))
        check(share < 0.05, 'the menu shows its backdrop (%.1f%% differ)' % (100 * share))
        play_button = Image.open(os.path.join(data, 'graphics', 'playup.png')).convert('RGB')
        shown = menu.crop((364, 150, 364 + play_button.width, 150 + play_button.height))
        share = difference(shown, play_button)
        check(share < 0.10, 'the menu shows its Play button (%.1f%% differ)' % (100 * share))
        if args.screenshots:
            menu.save(os.path.join(args.screenshots, 'web-menu.png'))
        # The sound: the click let the audio context run, and the menu's music reaches its
        # output (each buffer is filled by the game's mixer, called back through SDL).
        heard = page.wait('the music in the sound output', lambda: page.js(
            "var s = Module.SDL2;"
            "if (!s || !s.audioContext || s.audioContext.state !== 'running' || !s.audio ||"
            "    !s.audio.currentOutputBuffer) return 0;"
            "var d = s.audio.currentOutputBuffer.getChannelData(0), n = 0;"
            "for (var i = 0; i < d.length; i++) if (d[i] !== 0) n++;"
            "return n;"), 5)
        check(heard > 0, 'the menu\'s music plays (%d samples of a buffer sound)' % heard)

        # Into level 1: the menu's Play (by a gamepad: its pad's down reaches Play, its A
        # presses it), the first shipped set in the set chooser (the game ships two), then
        # the selector's Play.
        page.connect_pad()
        time.sleep(0.3)
        page.press_pad(13)
        page.press_pad(0)
        page.wait_screen(SET_CHOOSER, 5)
        print('  ok: a gamepad pressed the menu\'s Play')
        time.sleep(0.5)
        check(difference(menu, page.canvas()) > 0.2, 'the set chooser replaced the menu')
        # The first set chosen by a finger: a tap on a touch screen is a click.
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                               {'enabled': True, 'maxTouchPoints': 1})
        page.touch_game(300, 146)
        page.wait_screen(SELECTOR)
        print('  ok: a tap chose the first set')
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
        time.sleep(0.5)
        selector = page.canvas()
        check(difference(menu, selector) > 0.2, 'the selector replaced the menu')
        state = page.state()
        check(state['level'] == 1 and state['completed'] == 0,
              'the selector offers level 1, none completed yet (%s)' % json.dumps(state))
        page.click_game(677, 702)
        page.wait_screen(PLAYING)
        time.sleep(1.0)
        playing = page.canvas()
        check(difference(selector, playing) > 0.2, 'level 1 is on the screen')
        check(colours(playing, (40, 40, 700, 560)) > 50, 'the board is drawn')

        before_walk = page.state()
        # The solution's keys: right, down, left, down, right along the corridor. Walls end
        # each run, so a press too many is harmless and none is missed.
        for key, count in ((Keys.ARROW_RIGHT, 11), (Keys.ARROW_DOWN, 3), (Keys.ARROW_LEFT, 11),
                           (Keys.ARROW_DOWN, 3), (Keys.ARROW_RIGHT, 11)):
            for _ in range(count):
                page.tap(key)
                time.sleep(0.18)
                if (page.state() or {}).get('won'):
                    break
        page.wait('the win banner', lambda: (page.state() or {}).get('won'), 10)
        time.sleep(0.5)
        won = page.canvas()
        check(difference(playing, won, (40, 40, 700, 560)) > 0.02,
              'the picture changed over the board')
        check(banner_edges(won) >= 2 and banner_edges(playing) == 0,
              'the win banner spans the board, framed by its green edges')
        if args.screenshots:
            playing.save(os.path.join(args.screenshots, 'web-level1.png'))
            won.save(os.path.join(args.screenshots, 'web-level1-won.png'))
        after_win = page.state()
        # Only what changed is put on the canvas each frame: after a level's worth of them,
        # the canvas must still be the game's picture, pixel for pixel.
        differ = page.canvas_mismatches()
        check(differ == 0, 'the canvas shows exactly the game\'s picture (%d pixels differ)'
              % differ)
        check(after_win['completed'] == 1, 'level 1 is completed')
        page.wait('the player files stored', lambda: page.js(
            "return Module.botfieldSyncs > 0 && Module.botfieldSyncIdle();"), 10)
        # The win's replay, as the browser kept it, played by the desktop's runner.
        replay = bytes(page.js(
            "return Array.from(Module.FS.readFile("
            "'/home/web_user/.local/share/botfield/replays/ls1L1-best.rpl'));"))
        check(len(replay) > 0, 'the win is kept as a replay (%d bytes)' % len(replay))
        if args.sim:
            replay_file = os.path.join(profile, 'web-level1.rpl')
            with open(replay_file, 'wb') as f:
                f.write(replay)
            level = os.path.join(data, 'newlevels', 'ls1L1.dat')
            run = subprocess.run([os.path.abspath(args.sim), level, '--replay', replay_file, '--data', data,
                                  '--quiet'], cwd=profile, capture_output=True, text=True,
                                 env=dict(os.environ, SDL_VIDEODRIVER='dummy',
                                          SDL_AUDIODRIVER='dummy'))
            check(run.returncode == 0, 'the replay made in the browser wins level 1 on the '
                  'desktop (botfield-sim exit %d %s)' % (run.returncode, run.stderr.strip()))

        # A reload: a new run of the game, with only what the browser stored.
        page.check_errors()
        driver.refresh()
        page.wait('the click to start after the reload', lambda: page.js(
            "return window.botfieldPage && window.botfieldPage.readyAt > 0;"))
        driver.find_element('id', 'start-button').click()
        page.wait_screen(MENU)
        time.sleep(0.5)
        page.click_game(512, 185)
        page.wait_screen(SET_CHOOSER)
        time.sleep(0.5)
        page.click_game(300, 146)
        page.wait_screen(SELECTOR)
        state = page.state()
        check(state['completed'] == 1, 'after the reload level 1 is still completed (%s)'
              % json.dumps(state))
        check(state['level'] == 2, 'the selector opens on level 2, the first not completed')
        # Level 1's film in the selector wears the completed mark: back one level and look.
        before = page.canvas()
        page.tap(Keys.ARROW_LEFT)
        page.wait('level 1 in the selector', lambda: page.state()['level'] == 1, 5)
        time.sleep(0.6)
        back = page.canvas()
        mark = Image.open(os.path.join(data, 'graphics', 'completed.bmp')).convert('RGB')
        found = find_picture(back, mark)
        check(found is not None, 'the selector marks level 1 completed')
        check(find_picture(before, mark) is None, 'and does not mark level 2')
        if args.screenshots:
            back.save(os.path.join(args.screenshots, 'web-selector-after-reload.png'))

        # A level pack from the player's files, as the page's button or a drop hands it in:
        # unpacked by the page's zip library into the player's folder, kept across a reload.
        pack = io.BytesIO()
        with zipfile.ZipFile(pack, 'w', zipfile.ZIP_DEFLATED) as archive:
            archive.writestr('pack.txt', 'botfield-pack 1.0\nname: Web Test Pack\n'
                             'level: first\n')
            with open(os.path.join(data, 'newlevels', 'ls1L1.dat'), 'rb') as f:
                archive.writestr('levels/first.dat', f.read())
        page.js("window.botfieldInstall(new File([new Uint8Array(arguments[0])], "
                "'web-test.bfpack'));", list(pack.getvalue()))
        installed = PLAYER_FOLDER + '/packs/web-test-pack/set.dat'
        page.wait('the pack installed', lambda: page.js(
            "return Module.FS.analyzePath(arguments[0]).exists;", installed), 10)
        said = [e.get('message') for e in page.console()
                if 'Installed \\"Web Test Pack\\"' in str(e.get('message'))]
        check(said, 'a pack handed to the page is installed (%s)' % (said[:1] or 'no message'))
        page.wait('the pack stored', lambda: page.js(
            "return Module.botfieldSyncIdle();"), 10)
        sync_error = page.js("return Module.botfieldSyncError;")
        check(sync_error == '', 'the player files were stored without an error (%s)'
              % (sync_error or 'none'))
        page.check_errors()
        driver.refresh()
        page.wait('the click to start after the second reload', lambda: page.js(
            "return window.botfieldPage && window.botfieldPage.readyAt > 0;"))
        check(page.js("return Module.FS.analyzePath(arguments[0]).exists;", installed),
              'the installed pack is there after a reload')

        if args.measure:
            raw, packed = page_bytes(folder)
            print('budget: page, code and data %.2f MB as sent, %.2f MB gzip-compressed'
                  % (raw / 1e6, packed / 1e6))
            frames = after_win['playFrames'] - before_walk['playFrames']
            spent = after_win['playMs'] - before_walk['playMs']
            print('budget: a frame of level 1 takes %.2f ms in the browser (%d frames)'
                  % (spent / max(1, frames), frames))
            print('budget: click to start after %.2f s, menu %.2f s after opening the page'
                  ' (%.2f s after the click)' % (ready - opened, at_menu - opened,
                                                 at_menu - ready))
        page.check_errors()
        uncaught = [e.get('message') for e in page.console()
                    if 'Uncaught' in str(e.get('message'))]
        check(not uncaught, 'no uncaught error in the console (%s)' % '; '.join(uncaught))
    except (AssertionError, WebDriverException) as error:
        failures += 1
        print('FAILED: %s' % error)
        for entry in page.console()[-30:]:
            print('  console: %s' % entry.get('message'))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print('%d passed, %d failed' % (1 - failures, failures))
    return 1 if failures else 0


def find_picture(screen, mark):
    """Where the mark's opaque pixels (all but pure black, which is see-through) show."""
    mp = mark.load()
    points = [(x, y) for y in range(mark.height) for x in range(mark.width)
              if mp[x, y] != (0, 0, 0)]
    if not points:
        return None
    sp = screen.load()
    step = max(1, len(points) // 40)
    sample = points[::step]
    for oy in range(0, SCREEN_H - mark.height + 1):
        for ox in range(0, SCREEN_W - mark.width + 1):
            x0, y0 = sample[0]
            if not close(sp[ox + x0, oy + y0], mp[x0, y0]):
                continue
            hits = sum(1 for (x, y) in sample if close(sp[ox + x, oy + y], mp[x, y]))
            if hits >= 0.9 * len(sample):
                return (ox, oy)
    return None


def close(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) <= 24


if __name__ == '__main__':
    sys.exit(main())
