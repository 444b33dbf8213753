// The page in headless Chromium: it loads, the start button starts the show
// and the sound, and the canvas shows the show's own pictures.
//
//   node page_test.cjs URL NATIVE_PROGRAM DATA_DIR WORK_DIR [--shot SCENE FILE] [--measure SECONDS]
//
// URL serves the current folder (build-web/); WORK_DIR must lie inside it, so
// that the page can load the native program's frame for the comparison.
"use strict";
const { chromium } = require("playwright-core");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");

const [baseUrl, nativeProgram, dataDir, workDir] = process.argv.slice(2, 6);
const extra = process.argv.slice(6);
const shotAt = extra.indexOf("--shot");
const measureAt = extra.indexOf("--measure");

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

// Errors, deprecation warnings (an audio node the browser means to drop) and
// anything the server did not have (a favicon, say) all count against the page.
async function openShow(browser, query, { click = true, context = null } = {}) {
  const page = await (context || browser).newPage(context ? {} : { viewport: { width: 960, height: 600 } });
  const errors = [];
  const responses = {};
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error" || /deprecat/i.test(m.text())) errors.push(m.text());
  });
  page.on("response", (r) => {
    if (r.status() >= 400) errors.push(`${r.status()} for ${r.url()}`);
    responses[r.url().split("/").pop()] = r.headers();
  });
  await page.goto(baseUrl + "index.html" + query);
  await page.waitForSelector("#no", { state: "visible", timeout: 60000 });
  if (click) await page.click("#no");
  return { page, errors, responses };
}

const stats = (page) => page.evaluate(() => ({ ...Module.stats, audioCallbacks: Module.audioCallbacks | 0, audioPeak: Module.audioPeak | 0 }));

async function waitFor(page, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await stats(page);
    if (test(s)) return s;
    if (Date.now() > end) return null;
    await page.waitForTimeout(100);
  }
}

// The canvas as it stands, with the clock of the picture on it: both are read
// in one task, between two frames, so they belong together.
const grab = (page) => page.evaluate(() => {
  const c = document.getElementById("screen");
  const d = c.getContext("2d").getImageData(0, 0, 320, 200).data;
  let sum = 0, lit = 0;
  for (let i = 0; i < d.length; i += 4) {
    const v = d[i] + d[i + 1] + d[i + 2];
    sum += v;
    if (v > 48) lit++;
  }
  window.grabbed = d;
  return { png: c.toDataURL("image/png"), scene: Module.stats.scene, showTicks: Module.stats.showTicks, mean: sum / (3 * 64000), lit: lit / 64000,
           hash: Array.from(d.filter((_, i) => i % 97 === 0)).join(",").length + ":" + d.reduce((h, v) => (h * 31 + v) >>> 0, 7) };
});

// Compares the last grabbed canvas with an image file served beside the page.
const compareWith = (page, url) => page.evaluate(async (url) => {
  const img = new Image();
  img.src = url;
  await img.decode();
  const c = document.createElement("canvas");
  c.width = 320; c.height = 200;
  const g = c.getContext("2d");
  g.drawImage(img, 0, 0);
  const n = g.getImageData(0, 0, 320, 200).data, w = window.grabbed;
  let abs = 0, far = 0, same = 0;
  for (let i = 0; i < n.length; i += 4) {
    let d = 0;
    for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(n[i + k] - w[i + k]));
    abs += Math.abs(n[i] - w[i]) + Math.abs(n[i + 1] - w[i + 1]) + Math.abs(n[i + 2] - w[i + 2]);
    if (d > 32) far++;
    if (d === 0) same++;
  }
  return { meanAbs: abs / (3 * 64000), far: far / 64000, same: same / 64000 };
}, url);

async function ciTest(browser) {
  // The title card before the click: the name, the sound, the length, the keys.
  {
    const { page } = await openShow(browser, "", { click: false });
    const card = await page.evaluate(() => document.getElementById("question").innerText);
    check(/hollowmoor/.test(card) && /with sound/.test(card) && /\b\d:\d\d long/.test(card) && /Space\s+pause/.test(card) &&
          /next scene/.test(card) && /full screen/.test(card),
          `the title card names the show, the sound, its length and the keys ("${card.split("\n").slice(0, 3).join(" / ")}")`);
    await page.screenshot({ path: path.join(workDir, "title-card.png") });
    await page.close();
  }

  const { page, errors, responses } = await openShow(browser, "");
  const s2 = await waitFor(page, (s) => s.scene >= 2 && s.showTicks >= 400, 60000);
  check(s2 !== null, "the start click starts the show, which reaches scene 2");
  if (!s2) return;
  const a = await grab(page);
  await page.waitForTimeout(700);
  const b = await grab(page);
  // The canvas as compared, kept beside the native frame for a look.
  fs.writeFileSync(path.join(workDir, "canvas.png"), Buffer.from(b.png.split(",")[1], "base64"));
  check(a.mean > 8 && a.lit > 0.2, `the canvas is lit in scene 2 (mean ${a.mean.toFixed(1)}, ${(a.lit * 100).toFixed(0)} % of pixels lit)`);
  check(a.hash !== b.hash && b.showTicks > a.showTicks, `the picture changes (ShowTicks ${a.showTicks} -> ${b.showTicks})`);
  const s = await stats(page);
  check(s.sound && s.audioCallbacks >= 5 && s.audioPeak > 1000,
        `the audio callback ran (${s.audioCallbacks} callbacks, peak ${s.audioPeak})`);

  // The same moment from the native program on the virtual clock: 200 frames
  // a second make every 5 ms tick a frame of its own.
  const native = path.join(workDir, "native");
  fs.rmSync(native, { recursive: true, force: true });
  execFileSync(nativeProgram, ["--frames", native, "--at", String(b.showTicks), "--fps", "200", "--data", dataDir], { stdio: "inherit" });
  const file = fs.readdirSync(native).find((f) => f.endsWith(".png"));
  check(file === `scene02-show${String(b.showTicks).padStart(6, "0")}.png`, `the native program drew ShowTicks ${b.showTicks} (${file})`);
  if (file) {
    const rel = path.relative(process.cwd(), path.join(native, file));
    const d = await compareWith(page, rel);
    // A caption's glow follows the frames actually drawn (its clock runs in
    // 33 ms steps of real time), so its 92x20 box, 3 % of the picture, may
    // differ; a picture drawn wrongly differs nearly everywhere.
    check(d.meanAbs < 6 && d.far < 0.06,
          `the canvas matches the native frame at the same ShowTicks (${(d.same * 100).toFixed(2)} % of pixels identical, mean difference ${d.meanAbs.toFixed(2)}, ${(d.far * 100).toFixed(2)} % far off)`);
  }
  const worklet = await page.evaluate(() => !!(Module.webAudio && Module.webAudio.worklet));
  check(worklet, "the sound plays through an AudioWorklet");
  const dat = responses["hollowmr.dat"] || {};
  check(dat["content-encoding"] === "gzip" && Number(dat["content-length"]) < Number(dat["x-unpacked-length"]) * 0.7,
        `the data comes compressed (${dat["content-length"]} bytes for ${dat["x-unpacked-length"]})`);

  // Space holds the picture, the clock and the sound; Space again goes on
  // from the same tick.
  await page.keyboard.press("Space");
  const held = await waitFor(page, (s) => s.paused, 3000);
  await page.waitForTimeout(300);
  const h1 = await grab(page), c1 = await stats(page);
  await page.waitForTimeout(1000);
  const h2 = await grab(page), c2 = await stats(page);
  await page.screenshot({ path: path.join(workDir, "paused.png") });
  check(held !== null && h1.hash === h2.hash && h1.showTicks === h2.showTicks && c2.audioCallbacks === c1.audioCallbacks,
        `Space pauses: picture, ShowTicks ${h1.showTicks} and sound held for a second (${c2.audioCallbacks - c1.audioCallbacks} audio buffers)`);
  await page.keyboard.press("Space");
  const going = await waitFor(page, (s) => !s.paused && s.showTicks > h2.showTicks, 3000);
  check(going !== null && going.showTicks - h2.showTicks < 100,
        `Space again goes on from the same tick (${h2.showTicks} -> ${going && going.showTicks})`);

  // Right: the next scene's first frame, as ?start= would show it.
  const before = await stats(page);
  await page.keyboard.press("ArrowRight");
  const next = await waitFor(page, (s) => s.scene === before.scene + 1, 60000);
  check(next !== null && next.sceneTicks < 100,
        `Right goes from scene ${before.scene} to the start of scene ${next && next.scene} (SceneTicks ${next && next.sceneTicks})`);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(workDir, "next-scene.png") });
  // F1: the key list over the picture.
  await page.keyboard.press("F1");
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(workDir, "key-list.png") });
  await page.keyboard.press("x");

  // Escape that leaves full screen does not end the show.
  await page.click("#fullscreen", { force: true });
  await page.waitForTimeout(500);
  if (await page.evaluate(() => !!document.fullscreenElement)) {
    await page.keyboard.press("Escape");
    await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
    await page.waitForTimeout(800);
    check(!(await stats(page)).ended, "Escape in full screen leaves full screen and the show goes on");
  } else {
    console.log("note: this browser did not go full screen; the Escape of full screen was not tried");
  }
  check(errors.length === 0, `no page errors, warnings or missing files${errors.length ? ": " + errors.join("; ") : ""}`);
  await page.close();

  // ?start= takes names, and says on the page what it cannot use.
  {
    const bad = await openShow(browser, "?start=nowhere&nosound", { click: false });
    const note = await bad.page.evaluate(() => document.getElementById("note").textContent);
    await bad.page.screenshot({ path: path.join(workDir, "bad-start.png") });
    check(/\?start=nowhere is no scene/.test(note) && /tunnel/.test(note), `a bad ?start is said on the page ("${note}")`);
    await bad.page.click("#no");
    const s1 = await waitFor(bad.page, (s) => s.frames > 10, 30000);
    check(s1 !== null && s1.scene === 1, "and the show then plays from its start");
    await bad.page.close();
    const named = await openShow(browser, "?start=tunnel&nosound");
    check((await waitFor(named.page, (s) => s.scene === 4 && s.frames > 5, 90000)) !== null, "?start=tunnel opens on scene 4");
    await named.page.close();
  }

  // On a touch screen a tap shows the bar; its "next" goes on a scene.
  {
    const context = await browser.newContext({ viewport: { width: 640, height: 400 }, hasTouch: true, isMobile: true });
    const touch = await openShow(browser, "?nosound", { context });
    await waitFor(touch.page, (s) => s.frames > 10, 30000);
    await touch.page.tap("#screen");
    await touch.page.waitForTimeout(700);
    const awake = await touch.page.evaluate(() => document.getElementById("bar").classList.contains("awake"));
    await touch.page.screenshot({ path: path.join(workDir, "touch-bar.png") });
    await touch.page.tap("#bar-next");
    const moved = await waitFor(touch.page, (s) => s.scene === 2, 30000);
    await touch.page.waitForTimeout(5000);
    const asleep = await touch.page.evaluate(() => !document.getElementById("bar").classList.contains("awake"));
    check(awake && moved !== null && asleep, "a tap shows the bar, its next button goes on to scene 2, and the bar fades");
    await context.close();
  }

  // A missing and a damaged pack: the same line as the desktop's, and its
  // message in the canvas.
  for (const [name, damage] of [["missing", (f) => fs.rmSync(f, { force: true })],
                                ["damaged", (f) => fs.writeFileSync(f, fs.readFileSync(path.join(dataDir, "hollowmr.dat")).subarray(0, 4096))]]) {
    const dir = path.join(workDir, name);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    for (const f of ["index.html", "hollowmoor.js", "hollowmoor.wasm"]) fs.copyFileSync(f, path.join(dir, f));
    fs.copyFileSync(path.join(dataDir, "hollowmr.s3m"), path.join(dir, "hollowmr.s3m"));
    damage(path.join(dir, "hollowmr.dat"));
    let desktop = "";
    try {
      execFileSync(nativeProgram, ["--headless", "--data", dir], { stdio: ["ignore", "ignore", "pipe"] });
    } catch (e) {
      desktop = String(e.stderr).split("\n").find((l) => l.startsWith("hollowmoor: ")) || "";
    }
    const lines = [];
    const p = await browser.newPage({ viewport: { width: 960, height: 600 } });
    p.on("console", (m) => lines.push(m.text()));
    await p.goto(baseUrl + path.relative(process.cwd(), dir) + "/index.html");
    await p.waitForSelector("#no", { state: "visible", timeout: 60000 });
    await p.click("#no");
    const end = Date.now() + 20000;
    while (!lines.some((l) => l.startsWith("hollowmoor: ")) && Date.now() < end) await p.waitForTimeout(100);
    await p.waitForTimeout(300);
    const web = lines.find((l) => l.startsWith("hollowmoor: ")) || "";
    const m = await grab(p);
    const same = desktop !== "" && web.split(" in folder ")[0] === desktop.split(" in folder ")[0];
    check(same && m.lit > 0.002 && (await stats(p)).frames === 0,
          `a ${name} pack: "${web}" as on the desktop, its message drawn in the canvas (${(m.lit * 100).toFixed(1)} % lit)`);
    await p.close();
  }

  // ?start= and ?nosound, as --start and --nosound.
  const jump = await openShow(browser, "?start=9&nosound");
  const s9 = await waitFor(jump.page, (s) => s.scene >= 9 && s.frames > 30, 90000);
  check(s9 !== null && !s9.sound && (s9.audioCallbacks | 0) === 0, "?start=9&nosound opens on scene 9 without sound");
  await jump.page.keyboard.press("Escape");
  check((await waitFor(jump.page, (s) => s.ended, 5000)) !== null && await jump.page.isVisible("#again"), "Escape ends the show");
  await jump.page.close();
}

async function shot(browser, scene, file) {
  const { page } = await openShow(browser, `?start=${scene}`);
  await waitFor(page, (s) => s.scene === scene && s.sceneTicks > 1200, 120000);
  await page.screenshot({ path: file });
  const s = await stats(page);
  console.log(`screenshot of scene ${s.scene} at SceneTicks ${s.sceneTicks} into ${file}`);
  await page.close();
}

// CPU seconds used so far by every process of the launched browser (renderer,
// compositor, audio), found by its profile folder on the command line.
function browserCpuSeconds(browser, only = "") {
  const mark = (browser.__profile = browser.__profile || (() => {
    for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
      try {
        const m = /--user-data-dir=(\S+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").replace(/\0/g, " "));
        if (m) return m[1];
      } catch (e) { /* gone */ }
    }
    return "";
  })());
  let ticks = 0;
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!cmd.includes(mark) || !cmd.includes(only)) continue;
      const f = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      ticks += Number(f[11]) + Number(f[12]);
    } catch (e) { /* gone */ }
  }
  return ticks / 100;
}

// Frame pacing of the page's frame loop: at every display refresh
// (requestAnimationFrame), which picture is up.
async function measure(browser, seconds) {
  const { page } = await openShow(browser, "?start=2");
  await waitFor(page, (s) => s.scene >= 2 && s.frames > 60, 60000);
  const before = await stats(page);
  const cpuBefore = browserCpuSeconds(browser), rendererBefore = browserCpuSeconds(browser, "--type=renderer");
  const r = await page.evaluate((ms) => new Promise((done) => {
    const seen = [];
    const t0 = performance.now();
    function sample(t) {
      seen.push({ t, presented: Module.stats.presented, ticks: Module.stats.showTicks });
      if (t - t0 < ms) requestAnimationFrame(sample); else done(seen);
    }
    requestAnimationFrame(sample);
  }), seconds * 1000);
  const after = await stats(page);
  const cpu = browserCpuSeconds(browser) - cpuBefore;
  const renderer = browserCpuSeconds(browser, "--type=renderer") - rendererBefore;
  let same = 0, skipped = 0;
  const steps = [];
  for (let i = 1; i < r.length; i++) {
    const p = r[i].presented - r[i - 1].presented;
    if (p === 0) same++;
    if (p > 1) skipped += p - 1;
    steps.push(r[i].ticks - r[i - 1].ticks);
  }
  const mean = steps.reduce((a, b) => a + b, 0) / steps.length;
  const sd = Math.sqrt(steps.reduce((a, b) => a + (b - mean) * (b - mean), 0) / steps.length);
  const secs = (r[r.length - 1].t - r[0].t) / 1000;
  const frames = after.presented - before.presented;
  const busy = (after.busyMs - before.busyMs) / frames;
  console.log(`${r.length - 1} refreshes in ${secs.toFixed(1)} s, ${(frames / secs).toFixed(1)} pictures/s; ` +
              `refreshes without a new picture ${same}, pictures never shown ${skipped}; ` +
              `ShowTicks per refresh ${mean.toFixed(2)} +- ${sd.toFixed(2)}; drawing ${busy.toFixed(2)} ms a picture (${(1000 / busy).toFixed(0)} pictures/s possible); ` +
              `CPU a picture: ${(renderer * 1000 / frames).toFixed(2)} ms in the page's process, ${(cpu * 1000 / frames).toFixed(2)} ms in all the browser's`);
  await page.close();
}

(async () => {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                          args: ["--no-sandbox", "--mute-audio"] });
  try {
    if (shotAt >= 0) await shot(browser, Number(extra[shotAt + 1]), extra[shotAt + 2]);
    else if (measureAt >= 0) await measure(browser, Number(extra[measureAt + 1]));
    else await ciTest(browser);
  } finally {
    await browser.close();
  }
  if (shotAt < 0 && measureAt < 0) console.log(`web page: ${failures === 0 ? "passed" : failures + " failed"}`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => { console.error(e); process.exit(1); });
