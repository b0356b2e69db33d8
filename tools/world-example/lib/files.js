'use strict';
// The example's text files: TAB-separated records, LF line ends, "?" for
// a missing figure.

const HINTS = 'concave';

function field(v) {
  return v === null ? '?' : String(v);
}

// Outline records of one country: one per ring, then a macro record over
// them when there are several.
function countryRecords(country) {
  const record = (keyword, pairs) => {
    const closed = pairs.concat([pairs[0]]);
    const text = closed.map(([x, y]) => `${x} ${y}`).join(' ');
    return `${keyword}\t${country.name}\t${closed.length}\t${HINTS}\t${text}\n`;
  };
  if (country.rings.length === 1) return record(country.keyword, country.rings[0]);
  const parts = country.rings.map((_, i) => `${country.keyword}_${i + 1}`);
  const lines = country.rings.map((pairs, i) => record(parts[i], pairs));
  return lines.join('') + `${country.keyword}\t${country.name}\t0\t\t${parts.join(' ')}\n`;
}

function countriesGfx(countries) {
  return countries.map(countryRecords).join('');
}

// The countries' records, then one macro record per continent.
function continentsGfx(countries, continents) {
  const macros = continents.map((c) => {
    const members = countries.filter((k) => k.continent === c.keyword).map((k) => k.keyword);
    return `${c.keyword}\t${c.name}\t0\t\t${members.join(' ')}\n`;
  });
  return countriesGfx(countries) + macros.join('');
}

function hierarchy(countries) {
  const rows = countries.map((c) => `${c.keyword}\t${c.continent}\n`);
  return 'countries\tcontinents\ncountries.gfx\tcontinents.gfx\n' + rows.join('');
}

// Life-years and the population they cover are both null where the life
// expectancy is unknown, so their sums divide into a true average.
function data(countries) {
  return countries
    .map((c) => {
      const lifeKnown = c.life !== null && c.population !== null;
      const lifeYears = lifeKnown ? Math.round(c.life * c.population) : null;
      const lifePopulation = lifeKnown ? c.population : null;
      const fields = [c.keyword, c.name, c.continent, c.population, c.area, lifeYears, lifePopulation];
      return fields.map(field).join('\t') + '\n';
    })
    .join('');
}

module.exports = { countriesGfx, continentsGfx, hierarchy, data };
