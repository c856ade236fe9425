// The web page's last build step (hosts/web/CMakeLists.txt runs it once
// emscripten has linked detective.js, detective.wasm and detective.data into
// the page's folder):
//   - the icons (made by the content generator into the content's web/) in
//     icons/, and the app manifest that names them;
//   - index.html, with what the build made written into it: the address of
//     each of the page's big files with its content's hash (detective.js?v=…),
//     and the packed content's size and SHA-256, which the page checks before
//     the game starts;
//   - sw.js, the service worker (Workbox) that keeps this build's files for
//     offline play: one precache of exactly these versions, so a new build
//     replaces the old files all at once;
//   - a gzip and a brotli copy beside each file that shrinks, for servers
//     that send them as they are (tools/web.sh's does).
//
// An address with ?v= names one content and never changes: a server may let
// browsers keep it for good. index.html, sw.js and the manifest keep their
// names and are asked for again each visit (the worker answers offline).
//
//   node hosts/web/make_page.mjs --page build-web/web [--source hosts/web] [--icons assets/web] [--stamp FILE]
// Workbox comes from `npm ci` in hosts/web (tools/install-deps.sh web).

import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const opt = { source: here, icons: path.resolve(here, '../../assets/web') };
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  const next = () => args[++i];
  if (a === '--page') opt.page = next();
  else if (a === '--source') opt.source = next();
  else if (a === '--icons') opt.icons = next();
  else if (a === '--stamp') opt.stamp = next();
  else { console.error(`make_page.mjs: unknown option ${a}`); process.exit(2); }
}
const stop = (why) => { console.error(`make_page.mjs: ${why}`); process.exit(1); };
if (!opt.page) stop('--page DIR is needed');

let generateSW;
try {
  ({ generateSW } = await import('workbox-build'));
} catch (e) {
  stop(`workbox-build is not installed (tools/install-deps.sh web runs npm ci in ${here}): ${e.message}`);
}

const page = path.resolve(opt.page);
const bytesOf = (name) => fs.readFileSync(path.join(page, name));
const digest = (bytes, how = 'hex') => crypto.createHash('sha256').update(bytes).digest(how);
// A file's address for good: its name and the first 16 hex digits of its SHA-256.
const version = (bytes) => digest(bytes).slice(0, 16);

for (const name of ['detective.js', 'detective.wasm', 'detective.data'])
  if (!fs.existsSync(path.join(page, name))) stop(`${name} is not in ${page}: link detective_web first`);

// ---- the icons and the manifest
fs.rmSync(path.join(page, 'icons'), { recursive: true, force: true });  // none left of an older build
fs.mkdirSync(path.join(page, 'icons'));
const manifest = JSON.parse(fs.readFileSync(path.join(opt.source, 'manifest.webmanifest'), 'utf8'));
const versioned = {};  // address -> the file's bytes
for (const icon of manifest.icons) {
  const from = path.join(opt.icons, path.basename(icon.src));
  if (!fs.existsSync(from)) stop(`the icon ${from} is missing (tools/make_placeholders.py draws it)`);
  fs.copyFileSync(from, path.join(page, icon.src));
  const bytes = bytesOf(icon.src);
  icon.src = `${icon.src}?v=${version(bytes)}`;
  versioned[icon.src] = bytes;
}
fs.writeFileSync(path.join(page, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// ---- index.html, with the build written into it
const files = {};
for (const name of ['detective.js', 'detective.wasm', 'detective.data']) {
  const bytes = bytesOf(name);
  files[name] = version(bytes);
  versioned[`${name}?v=${files[name]}`] = bytes;
}
const data = bytesOf('detective.data');
const build = { files, content: { size: data.length, sha256: digest(data) } };
const html = fs.readFileSync(path.join(opt.source, 'index.html'), 'utf8');
const line = /^([ \t]*)var build = \{.*\};$/m;
if (!line.test(html)) stop('index.html has no line "var build = {…};" for the build to fill in');
fs.writeFileSync(path.join(page, 'index.html'), html.replace(line, (_, indent) => `${indent}var build = ${JSON.stringify(build)};`));

// ---- the service worker
// Workbox fetches an entry with a revision again at each install (bypassing
// the browser's cache); an address with ?v= is fetched as any other, so a
// worker installed after the page's first visit finds them in the browser's
// cache, not a second download. Each carries its SHA-256, so a damaged or
// mismatched download fails the install rather than being kept.
const { count, size, warnings } = await generateSW({
  // index.html, the manifest and whatever else the page holds, by their
  // content's revision; the versioned files by their addresses.
  globDirectory: page,
  globPatterns: ['**/*'],
  globIgnores: ['sw.js', '**/*.gz', '**/*.br', ...Object.keys(versioned).map((url) => url.replace(/\?.*/, ''))],
  additionalManifestEntries: Object.entries(versioned).map(([url, bytes]) => ({
    url, revision: null, integrity: `sha256-${digest(bytes, 'base64')}`,
  })),
  swDest: path.join(page, 'sw.js'),
  cacheId: 'detective',
  mode: 'production',
  sourcemap: false,
  inlineWorkboxRuntime: true,
  // The page's switches (?test, ?fresh, ?stretch…) are read by the page:
  // every address of it is index.html.
  ignoreURLParametersMatching: [/.*/],
  directoryIndex: 'index.html',
  // A new version waits until no tab of the old one is open, so a running
  // game never gets new files under its old code.
  skipWaiting: false,
  clientsClaim: false,
  cleanupOutdatedCaches: true,
});
for (const w of warnings) console.warn(`make_page.mjs: workbox: ${w}`);

// ---- compressed copies (brotli at its best for the small files; the packed
// content is mostly PNG and MP3, where the best takes seconds for little)
const text = /\.(html|js|webmanifest)$/;
for (const name of ['index.html', 'sw.js', 'manifest.webmanifest', 'detective.js', 'detective.wasm', 'detective.data']) {
  const bytes = bytesOf(name);
  const copies = {
    gz: zlib.gzipSync(bytes, { level: 9 }),
    br: zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: bytes.length > 2 << 20 ? 9 : 11,
      [zlib.constants.BROTLI_PARAM_MODE]: text.test(name) ? zlib.constants.BROTLI_MODE_TEXT : zlib.constants.BROTLI_MODE_GENERIC,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    } }),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    const file = path.join(page, `${name}.${suffix}`);
    if (packed.length < bytes.length * 0.95) fs.writeFileSync(file, packed);
    else fs.rmSync(file, { force: true });
  }
}

const total = size + Object.values(versioned).reduce((n, bytes) => n + bytes.length, 0);
console.log(`web page: ${page}: sw.js precaches ${count} files (${(total / 1048576).toFixed(2)} MB); ` +
            `content ${build.content.size} bytes, SHA-256 ${build.content.sha256.slice(0, 16)}…`);
if (opt.stamp) fs.writeFileSync(opt.stamp, JSON.stringify(build) + '\n');
