'use strict';
// Converts the Gapminder table of the npm package vega-datasets (population,
// life expectancy and fertility of 62 countries every five years from 1955
// to 2005) into the data file of examples/world-years, over the regions of
// examples/world. The package is not a dependency: it is fetched with
// `npm pack` and unpacked, and its folder is the first argument; the output
// folder (default ../../examples/world-years) the second.
//
//   node convert-years.js /tmp/x/package [OUT]
//
// Stops when a check fails: package version, the table's hash in the
// package's catalogue, years, countries, joins, LF line ends.

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const { yearsAttribution } = require('./lib/years-attribution');

const PACKAGE = { name: 'vega-datasets', version: '3.3.1' };
const TABLE = 'gapminder.json';
const YEARS = [1955, 1960, 1965, 1970, 1975, 1980, 1985, 1990, 1995, 2000, 2005];
const EXPECTED = { countries: 62, joined: 59 };
// Gapminder's names that the world example spells otherwise.
const SPELLING = { 'Dominican Republic': 'Dominican Rep.', 'United States': 'United States of America' };

function check(condition, message) {
  if (!condition) throw new Error(`check failed: ${message}`);
}

function readPackage(dir) {
  check(fs.existsSync(path.join(dir, 'package.json')), `${dir} is not an unpacked npm package (no package.json)`);
  const pkg = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
  check(pkg.name === PACKAGE.name && pkg.version === PACKAGE.version,
    `${dir} holds ${pkg.name} ${pkg.version}, not ${PACKAGE.name} ${PACKAGE.version}`);
  const bytes = fs.readFileSync(path.join(dir, 'data', TABLE));
  const catalogue = JSON.parse(fs.readFileSync(path.join(dir, 'datapackage.json'), 'utf8'));
  const resource = catalogue.resources.find((r) => r.path === TABLE);
  check(resource, `${TABLE} is not in the package's catalogue`);
  // The catalogue gives git's blob hash.
  const sha1 = crypto.createHash('sha1').update(`blob ${bytes.length}\0`).update(bytes).digest('hex');
  check(resource.hash === `sha1:${sha1}`, `${TABLE} does not match its catalogue hash`);
  return { rows: JSON.parse(bytes.toString('utf8')), resource };
}

// The world example's regions, in its file's order: code, name, continent.
function readRegions(worldDir) {
  const text = fs.readFileSync(path.join(worldDir, 'countries.data'), 'utf8');
  return text.split('\n').filter((line) => line).map((line) => {
    const [code, name, continent] = line.split('\t');
    return { code, name, continent };
  });
}

// Per Gapminder country, its figures by year.
function figuresByCountry(rows) {
  const out = new Map();
  for (const r of rows) {
    check(YEARS.includes(r.year), `unexpected year ${r.year} (${r.country})`);
    for (const key of ['pop', 'life_expect', 'fertility'])
      check(typeof r[key] === 'number' && r[key] >= 0, `${r.country} ${r.year}: ${key} is not a figure`);
    if (!out.has(r.country)) out.set(r.country, new Map());
    out.get(r.country).set(r.year, r);
  }
  for (const [country, years] of out)
    check(years.size === YEARS.length, `${country} has ${years.size} years, not ${YEARS.length}`);
  return out;
}

// One row per region: code, name, continent, then population, life-years
// (life expectancy x population) and fertility weight (children per woman
// x population) for every year; "?" for a region without figures. The
// weights sum up the levels, so that a continent's rates, computed from
// the sums, are population-weighted averages.
function dataFile(regions, joined) {
  const lines = regions.map((region) => {
    const years = joined.get(region.code);
    const series = (f) => YEARS.map((y) => (years ? String(f(years.get(y))) : '?'));
    const population = series((r) => r.pop);
    const lifeYears = series((r) => Math.round(r.life_expect * r.pop));
    const fertilityWeight = series((r) => Math.round(r.fertility * r.pop));
    return [region.code, region.name, region.continent, ...population, ...lifeYears, ...fertilityWeight]
      .join('\t') + '\n';
  });
  return lines.join('');
}

function main() {
  const [packageDir, outArg] = process.argv.slice(2);
  check(packageDir, 'usage: node convert-years.js UNPACKED_PACKAGE_FOLDER [OUT_FOLDER]');
  const root = path.join(__dirname, '..', '..');
  const outDir = outArg || path.join(root, 'examples', 'world-years');
  const { rows, resource } = readPackage(packageDir);
  const regions = readRegions(path.join(root, 'examples', 'world'));
  const figures = figuresByCountry(rows);
  check(figures.size === EXPECTED.countries, `${figures.size} countries, not ${EXPECTED.countries}`);

  const byName = new Map(regions.map((r) => [r.name, r]));
  const joined = new Map();
  const notOnMap = [];
  for (const [country, years] of figures) {
    const region = byName.get(SPELLING[country] || country);
    if (!region) {
      notOnMap.push(country);
      console.log(`  ${country}: no region of that name on the map; left out`);
      continue;
    }
    check(!joined.has(region.code), `two countries join ${region.name}`);
    joined.set(region.code, years);
  }
  check(joined.size === EXPECTED.joined, `${joined.size} countries joined, not ${EXPECTED.joined}`);

  const data = dataFile(regions, joined);
  check(!data.includes('\r'), 'CR in the data file');
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, 'countries-years.data'), data);
  const run = { package: PACKAGE, resource, years: YEARS, regions: regions.length, joined: joined.size,
    spelling: SPELLING, notOnMap };
  fs.writeFileSync(path.join(outDir, 'ATTRIBUTION.md'), yearsAttribution(run));
  console.log(`${regions.length} regions, ${joined.size} with figures for ${YEARS.length} years; written to ${outDir}`);
}

try {
  main();
} catch (e) {
  console.error(e.message);
  process.exit(1);
}
