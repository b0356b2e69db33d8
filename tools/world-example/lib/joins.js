'use strict';
// Joining the map's regions to the figures per country. The map gives
// most regions a three-digit numeric country code; the figures are keyed
// by country name, reached through their own code list. The tables below
// cover the regions that code does not join.

// Regions whose code is missing from, or wrong in, the figures' code list:
// the figures' name for each.
const NAME_BY_CODE = {
  104: 'Myanmar',
  144: 'Sri Lanka',
  178: 'Congo',
  180: 'The Democratic Republic of Congo',
  242: 'Fiji Islands',
  398: 'Kazakhstan',
  434: 'Libya',
  499: 'Montenegro',
  643: 'Russia',
};

// Countries that one file of figures spells differently.
const SPELLING_BY_FILE = {
  'country-by-surface-area.json': { 'The Democratic Republic of Congo': 'The Democratic Republic of the Congo' },
};

// Regions without figures: their keyword (for those without a code) and
// their continent.
const WITHOUT_FIGURES = {
  'N. Cyprus': { keyword: 'CYN', continent: 'Asia' },
  Somaliland: { keyword: 'SOL', continent: 'Africa' },
  Kosovo: { keyword: 'KOS', continent: 'Europe' },
  Taiwan: { continent: 'Asia' },
};

// The figures of country-json as maps from country name.
function loadFigures(read) {
  const byName = (file, field) => {
    const spelling = Object.entries(SPELLING_BY_FILE[file] || {});
    const map = new Map(read(file).map((e) => [e.country, e[field]]));
    for (const [ours, theirs] of spelling) map.set(ours, map.get(theirs));
    return map;
  };
  const codes = new Map();
  for (const e of read('country-by-iso-numeric.json')) {
    if (typeof e.iso === 'number') codes.set(e.iso, e.country);
  }
  return {
    codes,
    population: byName('country-by-population.json', 'population'),
    continent: byName('country-by-continent.json', 'continent'),
    area: byName('country-by-surface-area.json', 'area'),
    life: byName('country-by-life-expectancy.json', 'expectancy'),
  };
}

function numberOrNull(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}

// One region's keyword, continent and figures; how it joined, for the log.
function joinRegion(geometry, figures) {
  const mapName = geometry.properties.name;
  const extra = WITHOUT_FIGURES[mapName];
  const keyword = geometry.id !== undefined ? geometry.id : extra && extra.keyword;
  if (!keyword) throw new Error(`region '${mapName}' has no code and no keyword in the join table`);
  const code = Number(keyword);
  let country = figures.codes.get(code);
  let how = 'code';
  if (NAME_BY_CODE[code]) {
    country = NAME_BY_CODE[code];
    how = 'table';
  }
  const region = { keyword, name: mapName, continent: null, population: null, area: null, life: null };
  if (country === undefined || !figures.continent.has(country)) {
    if (!extra) throw new Error(`region '${mapName}' (${keyword}) joins nothing and is not in the join table`);
    region.continent = extra.continent;
    return { region, how: 'none', country: null };
  }
  region.continent = figures.continent.get(country);
  region.population = numberOrNull(figures.population.get(country));
  region.area = numberOrNull(figures.area.get(country));
  region.life = numberOrNull(figures.life.get(country));
  return { region, how, country };
}

module.exports = { loadFigures, joinRegion, SPELLING_BY_FILE };
